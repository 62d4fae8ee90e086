#include <cmath>

#include "PlayerFixture.h"
#include "view/question/OralSwitchBarButtonItem.h"

namespace {
double luminance(QColor colour) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}
double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

// The page counter can be read on the bar it stands on, in both editions.
TEST_F(PlayerTest, ThePageCounterStandsOutFromItsBar) {
    for (app::Edition edition : {app::Edition::Primary, app::Edition::Senior}) {
        app::UiManager::setEdition(edition);
        auto& screen = openTest(80, 90);
        const QImage shot = harness->screenshot();
        const double scale = shot.width() / 640.0;
        platform::TextField* counter = screen.topNavBar->orderNumberTxt;
        // The bar just left of the counter's text, on its middle line.
        const QPointF probe(counter->x() + 2, 90 + counter->y() + counter->textHeight() / 2);
        const QColor bar = shot.pixelColor(QPoint(int(probe.x() * scale), int(probe.y() * scale)));
        EXPECT_GE(contrast(QColor::fromRgb(counter->format().color), bar), 4.5)
            << bar.name().toStdString() << " edition " << int(edition);
        harness->saveScreenshot(edition == app::Edition::Primary ? "player_counter_primary"
                                                                 : "player_counter_senior");
        harness->pressBack();
        tapPopupButton(QStringLiteral("确定"));
        harness->advance(1000);
    }
}

// The letter prompt wraps inside its card, keeping the card's margins.
TEST_F(PlayerTest, TheLetterPromptWrapsInsideItsCard) {
    auto& screen = openTest(86, 90);
    platform::TextField* prompt = screen.page(0)->_displayTxt;
    ASSERT_NE(prompt, nullptr);
    EXPECT_GE(prompt->x(), 50);
    EXPECT_LE(prompt->x() + prompt->textWidth(), 590);
    EXPECT_GT(prompt->textHeight(), 60);  // the long prompt takes more than one line
    harness->saveScreenshot("player_letters_prompt");
}

// A long unit name is shortened with an ellipsis and keeps clear of the back arrow's area.
TEST_F(PlayerTest, ALongUnitNameIsShortenedClearOfTheBackArea) {
    app::StateManager::unitName = QStringLiteral("Unit 12 What would you like to eat for your birthday dinner");
    auto& screen = openTest(80, 90);
    auto* header = static_cast<platform::Header*>(screen.childByName("screen_header"));
    ASSERT_NE(header, nullptr);
    const platform::TextField& title = *header->titleField();
    const platform::DisplayObject& backArea = *header->leftItems().back();
    EXPECT_TRUE(title.text().endsWith(QChar(0x2026))) << title.text().toStdString();
    EXPECT_GE((640 - title.textWidth()) / 2, backArea.x() + backArea.width());
    harness->saveScreenshot("player_long_unit_name");
}

// The senior language buttons' labels read on their faces, chosen or not.
TEST_F(PlayerTest, TheLanguageButtonsLabelsStandOutFromTheirFaces) {
    app::UiManager::setEdition(app::Edition::Senior);
    auto& screen = openTest(82, 90);
    auto& bar = *screen.oralSwitchControlBar;
    ASSERT_TRUE(bar.button1->isAvailable());
    ASSERT_FALSE(bar.button2->isAvailable());
    const QImage shot = harness->screenshot();
    const double scale = shot.width() / 640.0;
    for (app::OralSwitchBarButtonItem* button : {bar.button1, bar.button2}) {
        platform::TextField* label = nullptr;
        for (int i = 0; i < button->numChildren() && !label; ++i)
            label = dynamic_cast<platform::TextField*>(button->childAt(i));
        ASSERT_NE(label, nullptr);
        const QRectF box = button->getBounds(&screen);
        const QPointF probe(box.left() + 12, box.center().y());
        const QColor face = shot.pixelColor(QPoint(int(probe.x() * scale), int(probe.y() * scale)));
        EXPECT_GE(contrast(QColor::fromRgb(label->format().color), face), 4.5)
            << button->label().toStdString() << " on " << face.name().toStdString();
    }
    harness->saveScreenshot("player_language_buttons");
}
