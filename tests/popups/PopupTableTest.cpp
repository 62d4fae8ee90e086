#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"

#include "PopupFixture.h"
#include "buttonStatus/PopOKStatus.h"
#include "manager/ScreenManager.h"
#include "manager/TextureManager.h"
#include "view/element/Menu.h"

using app::PopupManager;

namespace {

const QString S = QStringLiteral("\u3000");  // ideographic space

struct PopupCase {
    const char* name;
    void (*show)();
    QString message;
    double width;
    double height;
    int type;
    QStringList buttons;
    QStringList blue;  // the buttons in the blue style; the others are outlined
};

const QString kOk = QStringLiteral("确定");
const QString kCancel = QStringLiteral("取消");

const PopupCase kPopups[] = {
    {"network", PopupManager::netWorkPopup, "请打开网络连接！", 560, 244, 0, {kOk}, {}},
    {"syncSuccess", PopupManager::showSynchronizeSuccessPopup, "数据同步成功！", 560, 244, 0, {kOk}, {}},
    {"syncFailure", PopupManager::showSynchronizeFailurePopup, "数据同步失败！", 560, 244, 0, {kOk}, {}},
    {"syncTimeout",
     PopupManager::showSynchronizeOutTimePopup,
     "同步超时，请确认网络畅通再试。",
     560,
     244,
     0,
     {kOk},
     {}},
    {"space", PopupManager::showSpacePopup, "存储空间不足，请先清理空间！", 560, 244, 0, {kOk}, {}},
    {"passwordSuccess", PopupManager::showPasswordSuccessPopup, "修改密码成功", 560, 244, 0, {kOk}, {}},
    {"classSuccess", PopupManager::showClassSuccessPopup, "你已成功加入班级！", 560, 244, 0, {kOk}, {}},
    {"androidMicrophone",
     PopupManager::showAndroidMicrophonePopup,
     "请检查是否有安全软件关闭了" + S + S + "\n\n“Briscan”的麦克风；\n\n或拨打400-000-0000咨询" +
         S.repeated(5),
     560,
     340,
     0,
     {kOk},
     {}},
    {"iosMicrophone",
     PopupManager::showIosMicrophonePopup,
     "请到“手机设置>隐私>麦克风”打开\n\n“Briscan”的麦克风",
     560,
     340,
     0,
     {kOk},
     {}},
    {"recordTips",
     PopupManager::showRecordTipPopup,
     "录音小助手\n\n1.请在较安静的环境录音;" + S.repeated(2) +
         "\n2.对着手机/平板电脑的麦克风\n15-20厘米录音;" + S.repeated(4) +
         "\n3.每个单词读清楚，不要吞音\n或大吼;" + S.repeated(8) +
         "\n4.每句话只读一次，读后安静\n等待评分。" + S.repeated(6),
     560,
     540,
     0,
     {kOk},
     {}},
    {"microphone",
     PopupManager::showMicrophonePopup,
     "麦克风不可用，请开启麦克风权限！",
     560,
     244,
     0,
     {kOk},
     {}},
    {"resourceError",
     PopupManager::showResourceErrorPopup,
     "本单元部分资源缺失， 请重新下载！",
     560,
     244,
     0,
     {kOk},
     {}},
    {"login",
     PopupManager::showLoginPopup,
     "您尚未登录，请先登录。",
     560,
     244,
     0,
     {"登录", kCancel},
     {"登录"}},
    {"clean", PopupManager::showCleanPopup, "确定要清空音频吗？", 560, 244, 0, {kOk, kCancel}, {kOk}},
    {"loading", PopupManager::showLoadingPopup, "同步需要一会儿，请耐心等待", 560, 244, 3, {}, {}},
    {"waiting", [] { PopupManager::showWaitingPopup(); }, "正在查询...", 560, 244, 4, {}, {}},
    {"password", PopupManager::showPasswordPopup, "修改密码", 560, 530, 2, {kOk, kCancel}, {kOk}},
    {"changeClassLoading", PopupManager::showChangeClassLoadingPopup, "请稍等...", 560, 244, 0, {}, {}},
    {"downloadOffer",
     PopupManager::showDownloadPopup,
     "新内容需要下载，建议使用WIFI下载！",
     560,
     244,
     0,
     {"下载", kCancel},
     {"下载"}},
    {"downloadProgress",
     [] { PopupManager::showDownloadProgressPopup(); },
     "正在下载课程...",
     560,
     244,
     1,
     {kCancel},
     {}},
    {"downloadSuccess",
     [] { PopupManager::ShowDownloadSuccessPopup(); },
     "下载完成！",
     560,
     244,
     0,
     {kOk},
     {}},
    {"downloadFailure",
     PopupManager::showDowloadFailurePopup,
     "网络超时，请重新下载！",
     560,
     244,
     0,
     {kOk},
     {}},
    {"redo",
     [] { PopupManager::showRedoTestPopup(40); },
     "是否重做试题？按取消查看上次成绩！",
     560,
     244,
     0,
     {kOk, kCancel},
     {kOk}},
    {"continue",
     [] { PopupManager::continueTestPopup(40); },
     "上次中途退出练习，本次是否继续",
     560,
     300,
     0,
     {"是，我希望从上次退出时开始练习", "不，我希望重新练习" + S.repeated(6)},
     {"是，我希望从上次退出时开始练习"}},
    {"quit",
     [] { PopupManager::quitTestPopup(40, 2); },
     "确定要退出练习吗？",
     560,
     244,
     0,
     {kOk, kCancel},
     {kOk}},
    {"school",
     [] { PopupManager::showChooseSchoolPopup(1, 2, 3, 4, "北京市北京市第一中学"); },
     "您选择的是 北京市北京市第一中学, 是否确认！",
     560,
     300,
     0,
     {kOk, kCancel},
     {kOk}},
    {"class",
     [] { PopupManager::showChooseClassPopup(2, 3, "三年级3班"); },
     "您选择的是 三年级3班,\n\n 是否确认！",
     560,
     300,
     0,
     {kOk, kCancel},
     {kOk}},
};

class PopupTableTest : public PopupTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupTableTest, ShowsItsTextSizeAndButtons) {
    const PopupCase& c = GetParam();
    c.show();
    ASSERT_EQ(popups().size(), 1);
    app::Popup* popup = top();
    EXPECT_EQ(popup->message(), c.message);
    EXPECT_EQ(popup->messageField()->text(), c.message);
    EXPECT_EQ(popup->type(), c.type);
    EXPECT_DOUBLE_EQ(popup->childAt(0)->width(), c.width);
    EXPECT_DOUBLE_EQ(popup->childAt(0)->height(), c.height);
    EXPECT_EQ(buttonLabels(popup), c.buttons);
    for (const platform::Button* button : popup->buttons()) {
        EXPECT_DOUBLE_EQ(button->height(), 68);
        EXPECT_DOUBLE_EQ(button->labelField()->format().size, 30);
        const bool blue = c.blue.contains(button->label());
        auto* skin = dynamic_cast<platform::Scale9Image*>(button->upSkin());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->region().name(), blue ? app::TextureManager::TESSALY_BTN_BG_BLUE_DARK
                                              : app::TextureManager::TESSALY_BTN_BG_BORDER_LIGHT);
        EXPECT_EQ(button->labelField()->format().color, blue ? 0xFFFFFFu : 0x000000u);
        // Every button lies inside its panel.
        EXPECT_GE(button->x(), 0);
        EXPECT_LE(button->x() + button->width(), c.width);
        EXPECT_LE(button->y() + button->height(), c.height);
    }
    // A lone OK sits centred at the bottom, whatever the height.
    if (c.buttons == QStringList{kOk}) {
        const platform::Button* ok = popup->buttons().front();
        EXPECT_DOUBLE_EQ(ok->width(), 320);
        EXPECT_DOUBLE_EQ(ok->x() + ok->width() / 2, c.width / 2);
        EXPECT_GT(ok->y(), c.height - 120);
    }
    EXPECT_EQ(logged("popup: "), QStringList{QString(c.message).replace('\n', ' ')});
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupTableTest, ::testing::ValuesIn(kPopups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, MicrophoneHelpNamesTheSeniorEditionAndTheConfiguredNumber) {
    app::UiManager::setEdition(app::Edition::Senior);
    const QString before = PopupManager::customerServicePhone;
    PopupManager::customerServicePhone = QStringLiteral("010-12345678");
    PopupManager::showAndroidMicrophonePopup();
    EXPECT_TRUE(top()->message().contains(QStringLiteral("“Talvenix”的麦克风；")));
    EXPECT_TRUE(top()->message().contains(QStringLiteral("或拨打010-12345678咨询")));
    PopupManager::customerServicePhone = before;
}

TEST_F(PopupTest, TheChangeClassWaitStandsAtItsOwnPlace) {
    PopupManager::showChangeClassLoadingPopup();
    EXPECT_EQ(QPointF(top()->x(), top()->y()), QPointF(40, 358));
    PopupManager::hideChangeClassLoadingPopup();
    EXPECT_FALSE(layer()->visible());
}

// What each button does, as far as the layer and the screens show it.
struct ButtonCase {
    const char* name;
    void (*show)();
    QString button;
    QStringList screens;  // screens asked for by the tap
    int popupsAfter;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

const ButtonCase kButtons[] = {
    {"messageOk", PopupManager::netWorkPopup, kOk, {}, 0},
    {"classJoinedOkOpensSettings", PopupManager::showClassSuccessPopup, kOk, {"settingScreen"}, 0},
    {"loginOpensTheLoginScreen", PopupManager::showLoginPopup, "登录", {"loginScreen"}, 0},
    {"loginCancel", PopupManager::showLoginPopup, kCancel, {}, 0},
    {"cleanCancel", PopupManager::showCleanPopup, kCancel, {}, 0},
    {"cleanOk", PopupManager::showCleanPopup, kOk, {}, 0},
    {"passwordCancel", PopupManager::showPasswordPopup, kCancel, {}, 0},
    {"downloadCancel", PopupManager::showDownloadPopup, kCancel, {}, 0},
    {"downloadOpensTheProgress", PopupManager::showDownloadPopup, "下载", {}, 1},
    {"progressCancel", [] { PopupManager::showDownloadProgressPopup(); }, kCancel, {}, 0},
    {"downloadSuccessOk", [] { PopupManager::ShowDownloadSuccessPopup(); }, kOk, {}, 0},
    {"quitCancelStaysInTheTest", [] { PopupManager::quitTestPopup(40, 1); }, kCancel, {}, 0},
    {"quitOkOpensTheUnitList", [] { PopupManager::quitTestPopup(40, 1); }, kOk, {"unitScreen"}, 0},
    {"reviewOpensThePlayer", [] { PopupManager::showRedoTestPopup(40); }, kCancel, {"questionScreen"}, 0},
    {"continueOpensThePlayer",
     [] { PopupManager::continueTestPopup(40); },
     "是，我希望从上次退出时开始练习",
     {"questionScreen"},
     0},
    {"restartOpensThePlayer",
     [] { PopupManager::continueTestPopup(40); },
     "不，我希望重新练习" + S.repeated(6),
     {"questionScreen"},
     0},
    {"schoolCancel", [] { PopupManager::showChooseSchoolPopup(1, 2, 3, 4, "x"); }, kCancel, {}, 0},
    {"classCancel", [] { PopupManager::showChooseClassPopup(1, 2, "x"); }, kCancel, {}, 0},
};

class PopupButtonTest : public PopupTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PopupButtonTest, DoesWhatItSays) {
    const ButtonCase& c = GetParam();
    c.show();
    _log.clear();
    tapButton(c.button);
    EXPECT_EQ(screensOpened(), c.screens);
    EXPECT_EQ(popups().size(), c.popupsAfter);
    EXPECT_EQ(layer()->visible(), c.popupsAfter > 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PopupButtonTest, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, DownloadHandsTheProgressPopupToTheController) {
    PopupManager::showDownloadPopup();
    tapButton(QStringLiteral("下载"));
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(top()->message(), QStringLiteral("正在下载课程..."));
    EXPECT_EQ(top()->progressBar()->progress(), 0);
    EXPECT_TRUE(logContains(QStringLiteral("download")));
}

TEST_F(PopupTest, LoginHidesTheTabBarBeforeTheLoginScreen) {
    app::UiManager::showMenu();
    _app->advance(600);
    ASSERT_TRUE(app::UiManager::menu()->visible());
    PopupManager::showLoginPopup();
    tapButton(QStringLiteral("登录"));
    _app->advance(600);
    EXPECT_FALSE(app::UiManager::menu()->visible());
    EXPECT_EQ(app::ScreenManager::lastRequestedScreen(), QStringLiteral("loginScreen"));
}

TEST_F(PopupTest, OnlyMessagePopupsSetTheOkStatus) {
    _log.clear();
    PopupManager::showClassSuccessPopup();
    tapButton(kOk);
    PopupManager::ShowDownloadSuccessPopup();
    EXPECT_EQ(app::PopOKStatus::OKBUTTON_STATUS, app::PopOKStatus::LOGIN_CLASS_OK);
    tapButton(kOk);
    EXPECT_EQ(screensOpened(), QStringList{"settingScreen"});
    PopupManager::netWorkPopup();
    EXPECT_EQ(app::PopOKStatus::OKBUTTON_STATUS, QStringLiteral("请打开网络连接！"));
}

}  // namespace
