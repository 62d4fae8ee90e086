// Registration: the local rules in their order, the answers of the gateway, the step to the picker.
#include "AccountFixture.h"
#include "controller/RegisterController.h"
#include "data/StudentData.h"

using app::RegisterController;
using app::ScreenManager;
using app::StateManager;

namespace {

struct RuleCase {
    const char* name;
    const char* user;
    const char* password;
    const char* message;  // nullptr: no new message
    bool sent;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class RegisterRuleTest : public AccountTest, public ::testing::WithParamInterface<RuleCase> {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        go(ScreenManager::REGISTER_SCREEN);
    }
};

TEST_P(RegisterRuleTest, ShowsTheFirstBrokenRuleAndSendsOnlyWhenBothRulesHold) {
    const RuleCase& c = GetParam();
    auto* line = find<platform::TextField>("messageLine");
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("earlier"));
    type("usernameInput", QString::fromUtf8(c.user));
    type("passwordInput", QString::fromUtf8(c.password));
    tapOn("registerButton");
    settle();
    EXPECT_EQ(sentOperations().contains("Orvane.register"), c.sent);
    if (c.sent) return;
    EXPECT_EQ(message(), c.message ? QString::fromUtf8(c.message) : QStringLiteral("earlier"));
    EXPECT_TRUE(logged(QStringLiteral("注册用户名或密码非法!")));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RegisterRuleTest,
    ::testing::Values(RuleCase{"bothEmpty", "", "", "用户名不能为空！", false},
                      RuleCase{"nameEmpty", "", "secret1", "用户名不能为空！", false},
                      RuleCase{"passwordEmpty", "pupil001", "", "密码不能为空！", false},
                      RuleCase{"fiveLetterName", "abcde", "secret1", "用户名至少6位字母或数字！", false},
                      RuleCase{"shortNameAndPassword", "abc", "abc", "用户名至少6位字母或数字！", false},
                      RuleCase{"shortPassword", "pupil001", "abc", "密码至少6位任意字符！", false},
                      RuleCase{"underscore", "abc_de", "secret1", "用户名不能为特殊符号！", false},
                      RuleCase{"underscoreAndShortPassword", "abc_de", "abc", "密码至少6位任意字符！", false},
                      RuleCase{"passwordWithSpace", "pupil001", "sec ret1", "密码不能含空格、“-”或中文！", false},
                      RuleCase{"passwordWithHyphen", "pupil001", "sec-ret1", "密码不能含空格、“-”或中文！", false},
                      RuleCase{"passwordWithChinese", "pupil001", "secret中", "密码不能含空格、“-”或中文！", false},
                      RuleCase{"brackets", "pupil001", "[a\\b]c", nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A message goes as soon as the input no longer earns it.
TEST_F(RegisterRuleTest, TheLineAlwaysNamesTheFirstRuleTheCurrentInputBreaks) {
    type("usernameInput", QStringLiteral("pupil001"));
    type("passwordInput", QStringLiteral("ab c"));
    tapOn("registerButton");
    EXPECT_EQ(message(), QStringLiteral("密码至少6位任意字符！"));
    type("passwordInput", QStringLiteral("ab cdefg"));
    tapOn("registerButton");
    EXPECT_EQ(message(), QStringLiteral("密码不能含空格、“-”或中文！"));
    settle();
    EXPECT_FALSE(sentOperations().contains("Orvane.register"));
}

TEST(RegisterRules, PasswordsTakeEveryPrintableMarkButTheSpaceAndTheHyphen) {
    for (char16_t c = 33; c <= 126; ++c) {
        const QString password = QString(5, QChar('a')) + QChar(c);
        EXPECT_EQ(RegisterController::isValidPassword(password), c != '-') << char(c);
    }
    EXPECT_FALSE(RegisterController::isValidPassword(QStringLiteral("abcde")));
    EXPECT_FALSE(RegisterController::isValidPassword(QString(16, QChar('a'))));
    EXPECT_TRUE(RegisterController::isValidName(QStringLiteral("Abc123")));
    EXPECT_FALSE(RegisterController::isValidName(QStringLiteral("学生12345")));
}

TEST_F(AccountTest, ARegistrationStoresTheNewAccountAndOpensTheSchoolPickerHalfASecondLater) {
    go(ScreenManager::REGISTER_SCREEN);
    type("usernameInput", "pupil2024");
    type("passwordInput", "secret!1");
    tapOn("registerButton");
    settle();
    const QJsonObject sent = lastArgument("Orvane.register");
    EXPECT_EQ(sent.value("name").toString(), QStringLiteral("pupil2024"));
    EXPECT_EQ(sent.value("type").toInt(), 1);
    EXPECT_EQ(message(), QString());
    EXPECT_FALSE(logged("secret!1"));
    const auto row = app::StudentData().getStudent();
    EXPECT_EQ(row->value("username").toString(), QStringLiteral("pupil2024"));
    EXPECT_GT(row->value("id").toInt(), 10000);
    EXPECT_EQ(StateManager::studentId, row->value("id").toInt());
    _app->advance(499);
    EXPECT_EQ(screen(), ScreenManager::REGISTER_SCREEN);
    _app->advance(401);
    EXPECT_EQ(screen(), ScreenManager::SCHOOL_SCREEN);
}

TEST_F(AccountTest, ATakenNameShowsTheServersMessageAndStoresNothing) {
    go(ScreenManager::REGISTER_SCREEN);
    type("usernameInput", "student01");
    type("passwordInput", "orvane01");
    tapOn("registerButton");
    settle();
    EXPECT_EQ(message(), QStringLiteral("用户名已存在！"));
    EXPECT_EQ(app::StudentData().getStudent()->value("id").toInt(), 0);
    _app->advance(1000);
    EXPECT_EQ(screen(), ScreenManager::REGISTER_SCREEN);
}

TEST_F(AccountTest, TheAgreementLineOpensTheAgreementOnTheEndOfAnyTouch) {
    go(ScreenManager::REGISTER_SCREEN);
    platform::DisplayObject* line = _app->find("agreementLine");
    ASSERT_NE(line, nullptr);
    const QPointF from = line->getBounds(nullptr).center();
    _app->stage().injectTouch(platform::TouchPhase::Began, from);
    _app->stage().injectTouch(platform::TouchPhase::Moved, from + QPointF(200, 0));
    _app->stage().injectTouch(platform::TouchPhase::Ended, from + QPointF(200, 0));
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::POLICY_SCREEN);
}

}  // namespace
