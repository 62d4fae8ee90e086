#pragma once

#include <QString>
#include <QVariant>

#include "platform/display/TextField.h"
#include "platform/display/WeakRef.h"

#include "controller/ControllerBase.h"
#include "events/Messager.h"

namespace app {

// Tests a new account's name and password against the rules, registers it, stores the new id and
// name and opens the school picker.
class RegisterController final : public ControllerBase {
public:
    RegisterController();
    ~RegisterController() override;

    // Either sends the registration or names the broken rule in the message line.
    void register_(const QString& name, const QString& password, platform::TextField* message);
    void dispose() override;

    // 6 to 15 ASCII letters or digits.
    static bool isValidName(const QString& name);
    // 6 to 15 printable ASCII characters other than the space and "-".
    static bool isValidPassword(const QString& password);
    // The message of the first rule the input breaks, or nothing when it keeps them all.
    static QString ruleMessage(const QString& name, const QString& password);
    // The same for a password alone, as the password change tests a new one.
    static QString passwordMessage(const QString& password);

    static inline const QString PASSWORD_EMPTY = QStringLiteral("密码不能为空！");
    static inline const QString PASSWORD_SHORT = QStringLiteral("密码至少6位任意字符！");
    static inline const QString PASSWORD_CHARACTERS = QStringLiteral("密码不能含空格、“-”或中文！");

    static constexpr int SCHOOL_DELAY_MS = 500;

private:
    void onRegister(const QVariant& answer);
    void showMessage(const QString& text);

    platform::WeakRef<platform::TextField> _message;
    BusListeners _bus;
};

}  // namespace app
