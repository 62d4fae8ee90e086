// Login against the loopback gateway: what the two answers write and where the routing leads.
#include <QJsonObject>

#include "AccountFixture.h"
#include "data/StudentData.h"
#include "manager/DataManager.h"
#include "model/Student.h"

using app::ScreenManager;
using app::StateManager;

namespace {

struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    const char* screen;      // where the pupil ends up
    const char* message;     // the message line afterwards
    const char* nickname;    // the realname stored, or nullptr when nothing is logged in
    const char* schoolName;  // the stored school
    int classId;
};

class LoginTest : public AccountTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTest, StoresWhatTheAnswersCarryAndRoutes) {
    const LoginCase& c = GetParam();
    logIn(c.user, c.password);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), QString(c.screen));
    if (QString(c.screen) == ScreenManager::LOGIN_SCREEN) {
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
    }
    if (*c.password) {
        EXPECT_FALSE(logged(c.password)) << "a password reached the log";
    }
    const auto row = app::StudentData().getStudent();
    ASSERT_TRUE(row.has_value());
    if (!c.nickname) {
        EXPECT_EQ(StateManager::studentId, -1);
        EXPECT_EQ(row->value("id").toInt(), 0);
        return;
    }
    EXPECT_GT(StateManager::studentId, 10000);
    EXPECT_EQ(row->value("id").toInt(), StateManager::studentId);
    EXPECT_EQ(row->value("username").toString(), QString(c.user));
    EXPECT_GT(row->value("createTime").toLongLong(), 0);
    EXPECT_EQ(row->value("realname").toString(), QString::fromUtf8(c.nickname));
    EXPECT_EQ(StateManager::realname.value_or("<absent>"), QString::fromUtf8(c.nickname));
    EXPECT_EQ(StateManager::classId, c.classId);
    EXPECT_EQ(StateManager::schoolName(), QString::fromUtf8(c.schoolName));
    EXPECT_EQ(row->value("school").toString(), QString::fromUtf8(c.schoolName));
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, LoginTest,
    ::testing::Values(LoginCase{"withoutSchool", "student01", "orvane01", "schoolScreen", "", "小明", "", 0},
                      LoginCase{"withSchool", "student02", "orvane02", "bookScreen", "", "小红",
                                "东城区第一实验小学", 88888888},
                      LoginCase{"wrongPassword", "student01", "wrong-pass", "loginScreen",
                                "用户名或密码错误！", nullptr, "", -1},
                      LoginCase{"emptyFields", "", "", "loginScreen", "用户名或密码错误！", nullptr, "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountTest, LoginSendsEmptyFieldsAsTheyAre) {
    logIn("", "");
    const QJsonObject sent = lastArgument("Orvane.login");
    EXPECT_EQ(sent.value("name").toString(), QString());
    EXPECT_EQ(sent.value("applicationId").toInt(), 32);
}

TEST_F(AccountTest, LoginWithASchoolTakesTheRegionFromTheDetails) {
    logIn("student02", "orvane02");
    EXPECT_EQ(StateManager::provinceId(), 2);
    EXPECT_EQ(StateManager::cityId(), 33);
    EXPECT_TRUE(StateManager::hasSchool());
    EXPECT_EQ(StateManager::className.value_or(""), QStringLiteral("三年级(2)班"));
}

TEST_F(AccountTest, AFailedDetailsAnswerWritesNothingAndStays) {
    _gateway->scriptFault(QJsonObject{{"operation", "Orvane.get_student"},
                                      {"kind", "err_no"},
                                      {"err_no", 1500},
                                      {"err_msg", QStringLiteral("服务器错误！")}});
    logIn("student02", "orvane02");
    EXPECT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
    EXPECT_EQ(message(), QStringLiteral("服务器错误！"));
    // The login answer's columns only: logged in, but no details.
    const auto row = app::StudentData().getStudent();
    EXPECT_EQ(row->value("username").toString(), QStringLiteral("student02"));
    EXPECT_FALSE(row->value("realname").isValid());
    EXPECT_GT(StateManager::studentId, 0);
    EXPECT_FALSE(StateManager::realname.has_value());
    EXPECT_EQ(StateManager::schoolId(), -1);
}

TEST_F(AccountTest, DetailsAreAskedForHalfASecondAfterTheLogin) {
    type("usernameInput", "student01");
    type("passwordInput", "orvane01");
    tapOn("loginButton");
    settle();
    EXPECT_EQ(sentOperations(), QStringList{"Orvane.login"});
    EXPECT_EQ(message(), QString());
    _app->advance(499);
    EXPECT_EQ(sentOperations(), QStringList{"Orvane.login"});
    _app->advance(1);
    settle();
    EXPECT_EQ(sentOperations(), (QStringList{"Orvane.login", "Orvane.get_student"}));
}

TEST_F(AccountTest, LeavingBeforeTheDetailsStillAsksButHandlesNoAnswer) {
    type("usernameInput", "student01");
    type("passwordInput", "orvane01");
    tapOn("loginButton");
    settle();
    tapOn("registerLink");
    _app->advance(500);
    finish();
    EXPECT_TRUE(sentOperations().contains("Orvane.get_student"));
    EXPECT_EQ(screen(), ScreenManager::REGISTER_SCREEN);
    EXPECT_FALSE(StateManager::realname.has_value());
}

TEST_F(AccountTest, LinksOpenRegistrationAndTheFindPasswordPage) {
    tapOn("registerLink");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::REGISTER_SCREEN);
    tapOn("backButton");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
    tapOn("findPasswordLink");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::FIND_PASSWORD_SCREEN);
    EXPECT_TRUE(_app->showsText("请致电:"));
    EXPECT_TRUE(_app->showsText(app::PopupManager::customerServicePhone));
    tapOn("backButton");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
}

}  // namespace

namespace {

TEST_F(AccountTest, AnotherAccountOnTheDeviceStartsFromItsOwnRowAndTheFirstFindsItsBookAgain) {
    logIn("student02", "orvane02");
    app::Student earlier;
    earlier.bookId = 86;
    earlier.curriculumId = 12;
    app::StudentData().updateStudent(earlier);
    go(ScreenManager::LOGIN_SCREEN);
    logIn("student01", "orvane01");
    const auto row = app::StudentData().getStudent();
    EXPECT_EQ(row->value("username").toString(), QStringLiteral("student01"));
    EXPECT_EQ(row->value("realname").toString(), QStringLiteral("小明"));
    // Nothing of the earlier account: neither its class nor its book.
    EXPECT_TRUE(row->value("className").isNull());
    EXPECT_FALSE(StateManager::className.has_value());
    EXPECT_EQ(row->value("classId").toInt(), 0);
    EXPECT_EQ(row->value("bookId").toInt(), 0);
    EXPECT_EQ(StateManager::bookId, -1);
    EXPECT_FALSE(StateManager::hasSchool());
    EXPECT_EQ(screen(), ScreenManager::SCHOOL_SCREEN);

    go(ScreenManager::LOGIN_SCREEN);
    logIn("student02", "orvane02");
    EXPECT_EQ(StateManager::bookId, 86);
    EXPECT_EQ(StateManager::curriculumId, 12);
    EXPECT_EQ(StateManager::className.value_or(""), QStringLiteral("三年级(2)班"));
    EXPECT_EQ(screen(), ScreenManager::UNIT_SCREEN);
    EXPECT_EQ(app::DataManager::execute("SELECT id FROM student WHERE isLogin = 1").data->size(), 1);
}

}  // namespace
