#include <QImage>

#include "platform/display/Scale9Image.h"
#include "platform/ui/TextInput.h"

#include "PopupFixture.h"
#include "support/Contrast.h"

using app::PopupManager;

namespace {

struct ShotCase {
    const char* name;
    void (*show)();
    double width;
    double height;
};

void showProgressAtSixty() {
    PopupManager::showDownloadProgressPopup()->updateProgress(60);
}

void showFilledPasswordForm() {
    PopupManager::showPasswordPopup();
    auto* form =
        dynamic_cast<app::Popup*>(PopupManager::layer()->childAt(PopupManager::layer()->numChildren() - 1));
    form->oldPasswordInput()->setText("secret1");
    form->shoValidateMsg(QStringLiteral("密码为空或两次密码输入不一致"));
}

void showClassChoice() {
    PopupManager::showChooseClassPopup(2, 3, QStringLiteral("三年级3班"));
}

void showRecordTips() {
    PopupManager::showRecordTipPopup();
}

std::vector<const platform::Button*> buttonsOf(const platform::DisplayObject* from) {
    std::vector<const platform::Button*> found;
    for (int i = 0; i < from->numChildren(); ++i) {
        const platform::DisplayObject* child = from->childAt(i);
        if (!child->visible()) continue;
        if (auto* button = dynamic_cast<const platform::Button*>(child))
            found.push_back(button);
        else
            for (const platform::Button* inner : buttonsOf(child)) found.push_back(inner);
    }
    return found;
}

class PopupScreenshotTest : public PopupTest, public ::testing::WithParamInterface<ShotCase> {};

// Each popup sits centred on the dimmed screen at its own size; the picture is kept for a look.
TEST_P(PopupScreenshotTest, DrawsCentredAtItsSize) {
    const ShotCase& c = GetParam();
    c.show();
    _app->advance(250);
    app::Popup* popup = top();
    ASSERT_NE(popup, nullptr);
    const double scale = app::UiManager::scale;
    const QRectF box = popup->childAt(0)->getBounds(nullptr);
    EXPECT_NEAR(box.width(), c.width * scale, 0.01);
    EXPECT_NEAR(box.height(), c.height * scale, 0.01);
    EXPECT_NEAR(box.center().x(), _app->stage().stageWidth() / 2, 0.01);
    EXPECT_NEAR(box.center().y(), (920 + app::UiManager::offetHeight) * scale / 2, 0.01);

    const QImage shot = QImage(_app->saveScreenshot(QStringLiteral("popup_") + c.name));
    ASSERT_FALSE(shot.isNull());
    // The panel is white over the dimmed screen.
    EXPECT_EQ(shot.pixelColor(box.center().toPoint().x(), box.top() + 10).lightness(), 255);
    EXPECT_LT(shot.pixelColor(5, 5).lightness(), 200);
    // Each button's label reads on its face at 4.5:1; the face shows just inside its top edge.
    for (const platform::Button* button : buttonsOf(popup)) {
        const QRect face = button->getBounds(nullptr).toAlignedRect();
        const auto ink = testing_support::inkOn(shot, face.adjusted(8, 8, -8, -8),
                                                QPoint(face.center().x(), face.top() + 6));
        EXPECT_GE(ink.ratio, 4.5) << button->name().toStdString() << ": " << ink.ink.name().toStdString()
                                  << " on " << ink.ground.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupScreenshotTest,
                         ::testing::Values(ShotCase{"message", PopupManager::netWorkPopup, 560, 244},
                                           ShotCase{"confirm", PopupManager::showCleanPopup, 560, 244},
                                           ShotCase{"progress", showProgressAtSixty, 560, 244},
                                           ShotCase{"password", showFilledPasswordForm, 560, 530},
                                           ShotCase{"spinner", PopupManager::showLoadingPopup, 560, 244},
                                           ShotCase{"choice", showClassChoice, 560, 300},
                                           ShotCase{"continue", [] { PopupManager::continueTestPopup(40); },
                                                    560, 300},
                                           ShotCase{"recordTips", showRecordTips, 560, 540}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The rows of column x that show the fill's colour: the first and the last.
std::pair<int, int> filledSpan(const QImage& shot, int x, int top, int bottom, QColor fill) {
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
        if (distance(shot.pixelColor(x, y), fill) < 60) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

// Where the download bar's left cap meets its fill, the bar keeps one height and one colour.
TEST_F(PopupTest, TheProgressBarsCapMeetsItsFillWithoutAStepOrASeam) {
    showProgressAtSixty();
    _app->advance(250);
    ASSERT_NE(top(), nullptr);
    app::ProgressBar* bar = top()->progressBar();
    ASSERT_NE(bar, nullptr);
    const QImage shot = _app->screenshot();
    const QRect cap = bar->leftCap()->getBounds(nullptr).toAlignedRect();
    const QRect fill = bar->fill()->getBounds(nullptr).toAlignedRect();
    const QRect whole = bar->getBounds(nullptr).toAlignedRect();
    const int middle = fill.center().y();
    const QColor colour = shot.pixelColor(fill.left() + 30, middle);
    const auto span = filledSpan(shot, fill.left() + 30, whole.top(), whole.bottom(), colour);
    for (int x = cap.right() - 2; x <= fill.left() + 12; ++x) {
        const auto here = filledSpan(shot, x, whole.top(), whole.bottom(), colour);
        EXPECT_NEAR(here.first, span.first, 1) << "column " << x;
        EXPECT_NEAR(here.second, span.second, 1) << "column " << x;
        EXPECT_LT(distance(shot.pixelColor(x, middle), colour), 12) << "column " << x;
    }
}

}  // namespace
