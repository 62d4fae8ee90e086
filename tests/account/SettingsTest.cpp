// The settings menu: its rows as the shared state has them, and where each row leads.
#include <QDir>

#include "platform/native/Device.h"
#include "platform/native/PlatformServices.h"
#include "platform/storage/Storage.h"

#include "AccountFixture.h"
#include "view/SettingScreen.h"

using app::ScreenManager;
using app::StateManager;

namespace {

struct RowsCase {
    const char* name;
    const char* school;  // stored school name
    std::optional<QString> className;
    const char* schoolLabel;
    bool schoolArrow;
    const char* classLabel;
    bool classArrow;
};

void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingRowsTest : public AccountTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(SettingRowsTest, LabelsAndArrowsFollowTheStoredSchoolAndClass) {
    const RowsCase& c = GetParam();
    StateManager::setSchoolName(QString::fromUtf8(c.school));
    StateManager::className = c.className;
    go(ScreenManager::SETTING_SCREEN);
    EXPECT_EQ(find<platform::TextField>("settingLabel_3")->text(), QString::fromUtf8(c.schoolLabel));
    EXPECT_EQ(_app->find("settingAccessory_3") != nullptr, c.schoolArrow);
    EXPECT_EQ(find<platform::TextField>("settingLabel_4")->text(), QString::fromUtf8(c.classLabel));
    EXPECT_EQ(_app->find("settingAccessory_4") != nullptr, c.classArrow);
}

INSTANTIATE_TEST_SUITE_P(
    States, SettingRowsTest,
    ::testing::Values(RowsCase{"nothingStored", "", std::nullopt, "选择学校", true, "加入班级", true},
                      RowsCase{"emptyClassName", "", QString(), "选择学校", true, "加入班级", true},
                      RowsCase{"both", "北京市东城区东城区第一实验小学", QStringLiteral("三年级(2)班"),
                               "北京市东城区东城区第一实验小学", false, "三年级(2)班", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountTest, SettingsShowTheTabBarTheNumberAndTheVersion) {
    go(ScreenManager::SETTING_SCREEN);
    _app->advance(600);
    EXPECT_TRUE(app::UiManager::menu()->visible());
    EXPECT_EQ(app::UiManager::menu()->selectedIndex(), 1);
    EXPECT_EQ(find<platform::TextField>("settingAccessory_7")->text(),
              app::PopupManager::customerServicePhone);
    EXPECT_EQ(find<platform::TextField>("settingAccessory_8")->text(),
              "V" + platform::Device::instance().descriptorVersion());
    EXPECT_FALSE(platform::Device::instance().descriptorVersion().isEmpty());
    bool prepared = false;
    for (const auto& call : platform::PlatformServices::instance().calls())
        prepared = prepared || call.name == "FeedbackInit";
    EXPECT_TRUE(prepared);
}

struct RowCase {
    const char* name;
    int row;
    bool loggedIn;
    const char* screen;  // the screen asked for, nullptr when the row opens none
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingRowTest : public AccountTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SettingRowTest, SelectingARowOpensItsScreen) {
    const RowCase& c = GetParam();
    if (c.loggedIn) logIn("student02", "orvane02");
    go(ScreenManager::SETTING_SCREEN);
    tapOn(QStringLiteral("settingRow_%1").arg(c.row));
    if (c.screen)
        EXPECT_EQ(ScreenManager::lastRequestedScreen(), QString(c.screen));
    else
        EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::SETTING_SCREEN);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingRowTest,
                         ::testing::Values(RowCase{"profileLoggedIn", 1, true, "profileScreen"},
                                           RowCase{"profileLoggedOut", 1, false, "loginScreen"},
                                           RowCase{"books", 2, false, "bookScreen"},
                                           RowCase{"schoolLoggedIn", 3, true, "schoolScreen"},
                                           RowCase{"schoolLoggedOut", 3, false, "loginScreen"},
                                           RowCase{"classLoggedIn", 4, true, "schoolClassScreen"},
                                           RowCase{"classLoggedOut", 4, false, "loginScreen"},
                                           RowCase{"version", 8, false, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountTest, ThePhoneRowDialsTheServiceNumberAndTheFeedbackRowOpensTheNativeScreen) {
    go(ScreenManager::SETTING_SCREEN);
    tapOn("settingRow_7");
    EXPECT_EQ(_dialled, QStringList{"tel:" + app::PopupManager::customerServicePhone});
    platform::PlatformServices::instance().clearCalls();
    tapOn("settingRow_6");
    ASSERT_FALSE(platform::PlatformServices::instance().calls().isEmpty());
    EXPECT_EQ(platform::PlatformServices::instance().calls().last().name, QStringLiteral("FeedbackOpen"));
    tapOn("settingRow_8");
    EXPECT_EQ(_dialled.size(), 1);
    EXPECT_TRUE(popups().isEmpty());
}

TEST_F(AccountTest, TheCleanRowClearsTheDownloadedUnitsAndTheRecordings) {
    const QString store = platform::Storage::storageDir();
    QDir(store).mkpath("resource/curriculum_1_book_2_exercise_unit_3");
    QDir(store).mkpath("record");
    platform::Storage::writeAll(store + "/record/1-2-3-4-5.wav", QByteArray("RIFF"));
    go(ScreenManager::SETTING_SCREEN);
    tapOn("settingRow_5");
    EXPECT_EQ(topPopup(), QStringLiteral("确定要清空音频吗？"));
    tapPopupButton(QStringLiteral("确定"));
    EXPECT_FALSE(QDir(store + "/resource/curriculum_1_book_2_exercise_unit_3").exists());
    EXPECT_FALSE(QFileInfo::exists(store + "/record/1-2-3-4-5.wav"));
}

}  // namespace
