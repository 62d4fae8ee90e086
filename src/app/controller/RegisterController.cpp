#include "controller/RegisterController.h"

#include "platform/time/Clock.h"

#include "controller/account/AccountAnswer.h"
#include "event/ServiceEvent.h"
#include "manager/ScreenManager.h"
#include "manager/ServiceManager.h"
#include "util/Util.h"

namespace app {

namespace {
constexpr int kMinLength = 6;
constexpr int kMaxLength = 15;

// Characters, not UTF-16 units.
int length(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

bool inLength(const QString& text) {
    const int n = length(text);
    return n >= kMinLength && n <= kMaxLength;
}
}  // namespace

RegisterController::RegisterController() {
    _bus.listen(ServiceEvent::REGISTER_COMPLETE, [this](const BusEvent& event) { onRegister(event.data); });
}

RegisterController::~RegisterController() {
    _bus.clear();
}

bool RegisterController::isValidName(const QString& name) {
    if (!inLength(name)) return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!letter && !(u >= '0' && u <= '9')) return false;
    }
    return true;
}

bool RegisterController::isValidPassword(const QString& password) {
    if (!inLength(password)) return false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if (u < 33 || u > 126 || u == '-') return false;
    }
    return true;
}

// The first rule the input breaks, so the line never keeps a message the input no longer earns.
QString RegisterController::ruleMessage(const QString& name, const QString& password) {
    if (name.isEmpty()) return QStringLiteral("用户名不能为空！");
    if (password.isEmpty()) return PASSWORD_EMPTY;
    if (length(name) < kMinLength) return QStringLiteral("用户名至少6位字母或数字！");
    if (length(password) < kMinLength) return PASSWORD_SHORT;
    if (!isValidName(name)) return QStringLiteral("用户名不能为特殊符号！");
    return passwordMessage(password);
}

QString RegisterController::passwordMessage(const QString& password) {
    if (password.isEmpty()) return PASSWORD_EMPTY;
    if (length(password) < kMinLength) return PASSWORD_SHORT;
    if (!isValidPassword(password)) return PASSWORD_CHARACTERS;
    return {};
}

void RegisterController::register_(const QString& name, const QString& password,
                                   platform::TextField* message) {
    _message = message;
    if (isValidName(name) && isValidPassword(password)) {
        ServiceManager::register_(name, password);
        showMessage({});
        return;
    }
    debug(QStringLiteral("注册用户名或密码非法!"));
    showMessage(ruleMessage(name, password));
}

void RegisterController::onRegister(const QVariant& answer) {
    if (!AccountAnswer::storeAccount(answer, _message.get())) return;
    // Runs even when the pupil has left the form in the meantime.
    platform::Clock::instance().setTimeout(SCHOOL_DELAY_MS,
                                           [] { ScreenManager::gotoScreen(ScreenManager::SCHOOL_SCREEN); });
}

void RegisterController::showMessage(const QString& text) {
    if (auto* line = _message.get()) line->setText(text);
}

void RegisterController::dispose() {
    _bus.clear();
    _message = nullptr;
    ControllerBase::dispose();
}

}  // namespace app
