#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

#include "PlayerFixture.h"
#include "support/Contrast.h"
#include "util/speech/SpeechText.h"
#include "view/question/OralSwitchBarButtonItem.h"
#include "view/question/TopNavBarItem.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"
#include "view/question/questiontype/element/ScoreItem.h"

using testing_support::contrast;
using testing_support::inkOn;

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
    app::StateManager::unitName =
        QStringLiteral("Unit 12 What would you like to eat for your birthday dinner");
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

// Every face a pupil meets under a label in the player shows it at 4.5:1, answering and in review:
// the badges of the choice pages, the rectangles of the letter, number, tick and table pages, the
// scored words of a spoken answer, and the score page's tiles and the square of its total.
TEST_F(PlayerTest, LabelsStandOutFromTheFacesUnderThem) {
    openTest(80, 90);  // the app past its launch image
    platform::Stage& stage = harness->stage();
    stage.addChild(new platform::Quad(720, 1280, app::UiManager::WHITE));  // the question card
    enum class Kind { Badge, Rectangle, Word, Tile, Total };
    struct Case {
        const char* what;
        Kind kind;
        int state;  // of a word and a total: its score
    };
    const Case cases[] = {
        {"badge unselected", Kind::Badge, 1},
        {"badge selected", Kind::Badge, 2},
        {"badge right", Kind::Badge, 3},
        {"badge wrong", Kind::Badge, 4},
        {"rectangle unselected", Kind::Rectangle, 1},
        {"rectangle selected", Kind::Rectangle, 2},
        {"rectangle right", Kind::Rectangle, 3},
        {"rectangle wrong", Kind::Rectangle, 4},
        {"tick shown", Kind::Rectangle, 12},
        {"table right", Kind::Rectangle, 13},
        {"table wrong", Kind::Rectangle, 14},
        {"word well said", Kind::Word, 9},
        {"word fairly said", Kind::Word, 6},
        {"word badly said", Kind::Word, 2},
        {"tile right", Kind::Tile, 1},
        {"tile wrong", Kind::Tile, 2},
        {"tile partly", Kind::Tile, 3},
        {"total low", Kind::Total, 51},
        {"total middling", Kind::Total, 73},
        {"total high", Kind::Total, 90},
    };
    std::vector<QRect> boxes;
    std::vector<QPoint> grounds;
    int cell = 0, totals = 0;
    for (const Case& c : cases) {
        const QPoint at(40 + (cell % 4) * 160, 40 + (cell / 4) * 120);
        switch (c.kind) {
            case Kind::Badge:
                stage.addChild(new app::OptionButtonItem(c.state, QStringLiteral("A")))
                    ->setPosition(at.x(), at.y());
                boxes.push_back(QRect(at + QPoint(17, 12), QSize(26, 36)));  // inside the ring
                grounds.push_back(at + QPoint(12, 30));
                break;
            case Kind::Rectangle:
                stage.addChild(new app::OptionSquareButtonItem(90, 60, c.state, QStringLiteral("A")))
                    ->setPosition(at.x(), at.y());
                boxes.push_back(QRect(at + QPoint(6, 6), QSize(78, 48)));  // inside the border
                grounds.push_back(at + QPoint(6, 30));
                break;
            case Kind::Word: {
                const QString style = app::SpeechText::wordColor(c.state);
                auto word = app::UiManager::getTextField(
                    QStringLiteral(
                        "<span class='fontname'><span class='fontSizeBig'><span class='%1'>cat</span>"
                        "</span></span>")
                        .arg(style),
                    0, 0, 0, 0, {}, {}, false, true, true);
                word->setPosition(at.x(), at.y());
                boxes.push_back(QRect(at, QSize(int(word->textWidth()), int(word->textHeight()))));
                grounds.push_back(at + QPoint(-6, 10));
                stage.addChild(std::move(word));
                break;
            }
            case Kind::Tile:
                stage.addChild(new app::ScoreItem(c.state, QStringLiteral("7")))->setPosition(at.x(), at.y());
                boxes.push_back(QRect(at + QPoint(17, 12), QSize(26, 36)));
                grounds.push_back(at + QPoint(12, 30));
                break;
            case Kind::Total: {
                // Beneath the grid, one bar per score; the total's square ends the bar on the right.
                const int top = 640 + totals++ * (app::TopNavBarItem::HEIGHT + 10);
                auto* bar = stage.addChild(new app::TopNavBarItem());
                bar->setY(top);
                bar->showScore(c.state);
                const int side = app::TopNavBarItem::HEIGHT;
                const QRect square(app::UiManager::WIDTH - side, top, side, side);
                boxes.push_back(square.adjusted(8, 8, -8, -8));
                grounds.push_back(square.topLeft() + QPoint(4, 4));
                continue;
            }
        }
        ++cell;
    }
    const QImage shot = harness->screenshot();
    harness->saveScreenshot("player_label_faces");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto ink = inkOn(shot, boxes[i], grounds[i]);
        EXPECT_GE(ink.ratio, 4.5) << cases[i].what << ": " << ink.ink.name().toStdString() << " on "
                                  << ink.ground.name().toStdString();
    }
}

// The header's "成绩单 >" reads on its face, centred on it.
TEST_F(PlayerTest, TheScoreButtonsLabelIsCentredOnItsFace) {
    app::StateManager::setLastDoTestQuestionIndexList("80_4");
    openTest(80, 90);
    tapNamed("optionTxt_8013_A");
    harness->advance(400);
    tapObject(tile(4));
    harness->advance(400);
    auto* button = dynamic_cast<app::OptionSquareButtonItem*>(harness->find("questionScreen_backToScore"));
    ASSERT_NE(button, nullptr);
    const QRect face = button->_optionSelectedImg->getBounds(nullptr).toAlignedRect();
    const QImage shot = harness->screenshot();
    harness->saveScreenshot("player_score_button");
    const auto ink = inkOn(shot, button->getBounds(nullptr).toAlignedRect(), face.topLeft() + QPoint(3, 3));
    EXPECT_GE(ink.ratio, 4.5) << ink.ground.name().toStdString();
    EXPECT_TRUE(face.contains(ink.extent)) << "face " << face.left() << ".." << face.right() << ", label "
                                           << ink.extent.left() << ".." << ink.extent.right();
    EXPECT_NEAR(ink.extent.left() - face.left(), face.right() - ink.extent.right(), 2);
    EXPECT_NEAR(ink.extent.top() - face.top(), face.bottom() - ink.extent.bottom(), 3);
}
