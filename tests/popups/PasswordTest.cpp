#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"

#include "PopupFixture.h"
#include "event/ServiceEvent.h"
#include "events/Messager.h"
#include "manager/StateManager.h"

using app::PopupManager;

namespace {

const QString kInvalid = QStringLiteral("密码为空或两次密码输入不一致");
const QString kRefused = QStringLiteral("重置失败，请输入正确的密码");

class PasswordTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        app::StateManager::studentId = 7;
    }

    app::Popup* form() const {
        for (app::Popup* popup : popups())
            if (popup->type() == PopupManager::PASSWORD) return popup;
        return nullptr;
    }

    void fill(const QString& oldPassword, const QString& newPassword, const QString& repeat) {
        PopupManager::showPasswordPopup();
        form()->oldPasswordInput()->setText(oldPassword);
        form()->newPasswordInput()->setText(newPassword);
        form()->repeatPasswordInput()->setText(repeat);
    }

    // A valid change sent and waiting for its answer.
    void send() {
        fill(QStringLiteral("Old-pass-1"), QStringLiteral("New_pass_2"), QStringLiteral("New_pass_2"));
        tapButton(QStringLiteral("确定"));
        ASSERT_EQ(_remote.passwordCalls.size(), 1u);
    }

    void answer(const QVariant& errNo) {
        _remote.finish(_remote.guardedCall);
        app::Messager::getInstance().dispatchEvent(
            app::ServiceEvent(app::ServiceEvent::RESET_PASSWORD_COMPLETE, QVariantMap{{"err_no", errNo}}));
        _app->advance(16);
    }
};

TEST_F(PasswordTest, TheFormHasThreeMaskedFieldsOfFifteenCharacters) {
    PopupManager::showPasswordPopup();
    platform::TextInput* inputs[] = {form()->oldPasswordInput(), form()->newPasswordInput(),
                                     form()->repeatPasswordInput()};
    const QStringList prompts = {"旧密码", "新密码", "确认新密码"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(inputs[i]->isPassword());
        EXPECT_EQ(inputs[i]->maxLength(), 15);
        EXPECT_EQ(inputs[i]->prompt(), prompts[i]);
        EXPECT_DOUBLE_EQ(inputs[i]->width(), 460);
        EXPECT_DOUBLE_EQ(inputs[i]->height(), 68);
    }
    EXPECT_EQ(form()->validateField()->format().color, 0xFF0000u);
    EXPECT_TRUE(form()->validateField()->text().isEmpty());
}

struct FormCase {
    const char* name;
    const char* oldPassword;
    const char* newPassword;
    const char* repeat;
    const char* message;  // nullptr: sent
};

class PasswordFormTest : public PasswordTest, public ::testing::WithParamInterface<FormCase> {};

// The new password keeps the rules of a registration, with its messages, before anything is sent.
TEST_P(PasswordFormTest, OnlyAFullMatchingFormOfAGoodPasswordIsSent) {
    const FormCase& c = GetParam();
    fill(c.oldPassword, c.newPassword, c.repeat);
    tapButton(QStringLiteral("确定"));
    const bool sent = c.message == nullptr;
    EXPECT_EQ(_remote.passwordCalls.size(), sent ? 1u : 0u);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->validateField()->text(), sent ? QString() : QString::fromUtf8(c.message));
    if (sent) {
        EXPECT_EQ(_remote.passwordCalls[0].studentId, 7);
        EXPECT_EQ(_remote.passwordCalls[0].oldPassword, QString(c.oldPassword));
        EXPECT_EQ(_remote.passwordCalls[0].newPassword, QString(c.newPassword));
        EXPECT_EQ(top()->name(), "waiting_Popup");
    } else {
        EXPECT_EQ(top(), form());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Form, PasswordFormTest,
    ::testing::Values(FormCase{"EmptyOld", "", "abcdef", "abcdef", "密码为空或两次密码输入不一致"},
                      FormCase{"EmptyNew", "old", "", "", "密码为空或两次密码输入不一致"},
                      FormCase{"RepeatDiffers", "old", "abcdef", "abcdeg", "密码为空或两次密码输入不一致"},
                      FormCase{"OneCharacter", "old", "1", "1", "密码至少6位任意字符！"},
                      FormCase{"Hyphen", "old", "abc-def", "abc-def", "密码不能含空格、“-”或中文！"},
                      FormCase{"Space", "old", "abc def", "abc def", "密码不能含空格、“-”或中文！"},
                      FormCase{"Valid", "old", "abc[d]e", "abc[d]e", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    QVariant errNo;
    bool changed;
};

class PasswordAnswerTest : public PasswordTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PasswordAnswerTest, TheAnswerDecidesBetweenSuccessAndARetry) {
    send();
    answer(GetParam().errNo);
    if (GetParam().changed) {
        EXPECT_EQ(form(), nullptr);
        ASSERT_EQ(popups().size(), 1);
        EXPECT_EQ(top()->message(), QStringLiteral("修改密码成功"));
        tapButton(QStringLiteral("确定"));
        EXPECT_FALSE(layer()->visible());
    } else {
        ASSERT_EQ(popups().size(), 1);
        EXPECT_EQ(top(), form());
        EXPECT_EQ(form()->validateField()->text(), kRefused);
    }
    EXPECT_FALSE(PopupManager::isWaitingGuardPending());
}

INSTANTIATE_TEST_SUITE_P(Answers, PasswordAnswerTest,
                         ::testing::Values(AnswerCase{"Zero", 0, true}, AnswerCase{"ZeroAsText", "0", true},
                                           AnswerCase{"Refused", 1, false},
                                           AnswerCase{"OtherError", 1024, false},
                                           AnswerCase{"Missing", QVariant(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordTest, AFaultKeepsTheFormOpenWithTheTimeOutMessage) {
    send();
    _remote.finish(_remote.guardedCall);  // ends without an answer
    _app->advance(16);
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(top(), form());
    EXPECT_EQ(form()->validateField()->text(), QStringLiteral("网络超时，请重新尝试！"));
    EXPECT_FALSE(PopupManager::isWaitingGuardPending());
    // The form can be sent again.
    tapButton(QStringLiteral("确定"));
    EXPECT_EQ(_remote.passwordCalls.size(), 2u);
}

TEST_F(PasswordTest, ASilentServerEndsInTheTimeoutMessageInTheOpenForm) {
    send();
    _app->advance(9999);
    EXPECT_EQ(top()->name(), "waiting_Popup");
    _app->advance(1);
    EXPECT_EQ(_remote.closedByGuard, 1);
    ASSERT_EQ(popups().size(), 1);
    ASSERT_EQ(top(), form());
    EXPECT_EQ(form()->validateField()->text(), QStringLiteral("网络超时，请重新尝试！"));
    // An answer that still comes changes nothing.
    answer(0);
    ASSERT_EQ(top(), form());
    EXPECT_EQ(form()->validateField()->text(), QStringLiteral("网络超时，请重新尝试！"));
}

TEST_F(PasswordTest, OfflineNothingIsSent) {
    platform::NetworkState::setForcedOffline(true);
    fill(QStringLiteral("old"), QStringLiteral("abcdef"), QStringLiteral("abcdef"));
    tapButton(QStringLiteral("确定"));
    EXPECT_TRUE(_remote.passwordCalls.empty());
    EXPECT_EQ(top()->message(), QStringLiteral("请打开网络连接！"));
}

TEST_F(PasswordTest, PasswordsNeverReachTheLog) {
    send();
    answer(1);
    EXPECT_FALSE(logContains(QStringLiteral("Old-pass-1")));
    EXPECT_FALSE(logContains(QStringLiteral("New_pass_2")));
}

}  // namespace
