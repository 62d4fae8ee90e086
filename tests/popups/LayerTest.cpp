#include <cmath>
#include <numbers>

#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"
#include "platform/display/WeakRef.h"

#include "Expand/Expand.h"
#include "PopupFixture.h"

using app::PopupManager;

namespace {

TEST_F(PopupTest, TheLayerLiesAboveEverythingHiddenUntilAPopupShows) {
    platform::Stage& stage = _app->stage();
    const int index = stage.childIndex(layer());
    ASSERT_GE(index, 0);
    EXPECT_EQ(layer()->name(), "PopUpManager_container");
    EXPECT_EQ(stage.childByName("PopUpManager_container"), layer());
    EXPECT_GT(index, stage.childIndex(stage.childByName("debugText")));
    EXPECT_EQ(stage.childIndex(PopupManager::toastLayer()), index + 1);
    EXPECT_FALSE(layer()->visible());
    EXPECT_FALSE(PopupManager::toastLayer()->visible());
    EXPECT_DOUBLE_EQ(layer()->scaleX(), app::UiManager::scale);

    auto* dimmer = dynamic_cast<platform::Scale9Image*>(layer()->childAt(0));
    ASSERT_NE(dimmer, nullptr);
    EXPECT_DOUBLE_EQ(dimmer->width(), 640);
    EXPECT_DOUBLE_EQ(dimmer->height(), 920 + app::UiManager::offetHeight);
    EXPECT_DOUBLE_EQ(dimmer->alpha(), 0.5);
}

TEST_F(PopupTest, ANewPopupGoesOnTopAndClosingItDiscardsTheOneBeneath) {
    PopupManager::netWorkPopup();
    platform::WeakRef<app::Popup> beneath = top();
    PopupManager::showCleanPopup();
    ASSERT_EQ(popups().size(), 2);
    EXPECT_EQ(top()->message(), QStringLiteral("确定要清空音频吗？"));

    tapButton(QStringLiteral("取消"));
    EXPECT_FALSE(layer()->visible());
    EXPECT_EQ(beneath.get(), nullptr);
    EXPECT_EQ(layer()->numChildren(), 1);  // the dimmer stays
}

TEST_F(PopupTest, ClosingAClosedPopupLeavesTheNextOneAlone) {
    PopupManager::netWorkPopup();
    platform::WeakRef<app::Popup> first = top();
    PopupManager::closePopup(first.get());
    PopupManager::showSpacePopup();
    PopupManager::closePopup(first.get());
    EXPECT_EQ(popups().size(), 1);
    EXPECT_TRUE(layer()->visible());
}

TEST_F(PopupTest, ClosingAllHidesTheLayerAndDiscardsEveryPopup) {
    PopupManager::showLoadingPopup();
    PopupManager::showPasswordPopup();
    PopupManager::netWorkPopup();
    PopupManager::closeAllPopups();
    EXPECT_FALSE(layer()->visible());
    EXPECT_EQ(layer()->numChildren(), 1);
    // The next popup shows as usual.
    PopupManager::showSpacePopup();
    EXPECT_EQ(popups().size(), 1);
}

TEST_F(PopupTest, TheDimmedAreaTakesTouchesFromTheScreenBelow) {
    int taps = 0;
    // Just below the popup layer, above whatever screen is shown.
    const int below = _app->stage().childIndex(PopupManager::layer());
    auto* under = _app->stage().addChildAt(new platform::Button(QStringLiteral("under")), below);
    under->setSize(100, 100);
    under->onTriggered([&taps](platform::Button&) { ++taps; });
    PopupManager::netWorkPopup();
    _app->touchAtStage({50, 50});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(popups().size(), 1);
    tapButton(QStringLiteral("确定"));
    _app->touchAtStage({50, 50});
    EXPECT_EQ(taps, 1);
}

TEST_F(PopupTest, TheSpinnerTurnsSmoothlyAndStopsWithItsPopup) {
    const std::size_t pendingBefore = _app->clock().pendingCount();
    PopupManager::showLoadingPopup();
    platform::DisplayObject* spinner = top()->spinner();
    ASSERT_NE(spinner, nullptr);
    _app->advance(250);
    // A quarter turn in a quarter second, anticlockwise.
    EXPECT_NEAR(spinner->rotation(), -std::numbers::pi / 2, 0.15);
    _app->advance(750);
    EXPECT_NEAR(std::fmod(spinner->rotation() + 4 * std::numbers::pi, 2 * std::numbers::pi), 0, 0.15);

    PopupManager::hideLoadingPopup();
    EXPECT_EQ(_app->clock().pendingCount(), pendingBefore);
}

TEST_F(PopupTest, ProgressReachesTheBarOfTheProgressPopup) {
    platform::WeakRef<app::Popup> progress = PopupManager::showDownloadProgressPopup();
    progress->updateProgress(100);
    EXPECT_TRUE(progress->progressBar()->rightCap()->visible());
    tapButton(QStringLiteral("取消"));
    // The download may still report: the closed popup is gone for it.
    EXPECT_EQ(progress.get(), nullptr);
}

TEST_F(PopupTest, TheOkOfAFinishedDownloadTakesTheProgressPopupAlong) {
    PopupManager::showDownloadPopup();
    tapButton(QStringLiteral("下载"));
    platform::WeakRef<app::Popup> progress = top();
    progress->updateProgress(100);
    PopupManager::ShowDownloadSuccessPopup();
    ASSERT_EQ(popups().size(), 2);
    tapButton(QStringLiteral("确定"));
    EXPECT_EQ(progress.get(), nullptr);
    EXPECT_FALSE(layer()->visible());
    EXPECT_EQ(layer()->numChildren(), 1);
}

TEST_F(PopupTest, APlatformToastShowsAboveTheTabBarAndGoesByItself) {
    app::Expand::Tip(QStringLiteral("再按一次退出程序"), 3);
    platform::Sprite* toasts = PopupManager::toastLayer();
    ASSERT_TRUE(toasts->visible());
    platform::DisplayObject* toast = toasts->childByName("toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(_app->showsText(QStringLiteral("再按一次退出程序")));
    const QRectF box = toast->bounds();
    EXPECT_NEAR(box.center().x(), 320, 0.5);
    EXPECT_NEAR(box.bottom(), 920 + app::UiManager::offetHeight - 90 - 20, 0.5);
    _app->advance(2900);
    EXPECT_TRUE(toasts->visible());
    _app->advance(200);
    EXPECT_FALSE(toasts->visible());
    EXPECT_EQ(toasts->numChildren(), 0);
}

TEST_F(PopupTest, TheBackKeyOnARootScreenShowsTheExitToast) {
    _app->pressBack();
    EXPECT_TRUE(_app->showsText(QStringLiteral("再按一次退出程序")));
}

TEST_F(PopupTest, TheExitToastOfThePopupsGoesAfterItsMilliseconds) {
    PopupManager::androidBackPopup(1500);
    EXPECT_TRUE(_app->showsText(QStringLiteral("再按一次退出")));
    _app->advance(1500);
    EXPECT_FALSE(PopupManager::toastLayer()->visible());
}

}  // namespace
