#include "controller/PopupController.h"

#include "ane/Network.h"
#include "event/ServiceEvent.h"
#include "manager/PopupManager.h"
#include "manager/ServiceManager.h"
#include "manager/StateManager.h"
#include "util/Util.h"
#include "view/element/Popup.h"

namespace app {

PopupController::~PopupController() {
    dispose();
}

void PopupController::resetPassword(Popup* popup) {
    if (!popup) return;
    if (!Network::isConnected()) {
        PopupManager::netWorkPopup();
        return;
    }
    PopupManager::Remote& remote = PopupManager::remote();
    if (!remote.resetPassword) return;
    _passwordPopup = popup;
    PopupManager::showWaitingPopup(QStringLiteral("正在更新数据......"));
    _passwordListeners.listen(ServiceEvent::RESET_PASSWORD_COMPLETE,
                              [this](const BusEvent& event) { onResetPasswordComplete(event); });
    _passwordCall = remote.resetPassword(StateManager::studentId, popup->oldPassword(), popup->newPassword());
    if (_passwordCall == 0) {
        endPasswordCall();
        return;
    }
    // A fault announces nothing: the call just stops being open.
    _passwordWatch.startFrames([this](std::int64_t) {
        const auto& isOpen = PopupManager::remote().isOpen;
        if (!isOpen || !isOpen(_passwordCall)) endPasswordCall();
    });
}

void PopupController::onResetPasswordComplete(const BusEvent& event) {
    _passwordWatch.stop();
    _passwordListeners.unlisten(ServiceEvent::RESET_PASSWORD_COMPLETE);
    _passwordCall = 0;
    PopupManager::dismissWaitingPopup();
    Popup* form = _passwordPopup.get();
    if (ServiceManager::isSuccess(event.data)) {
        debug("resetPassword: changed");
        if (form) PopupManager::closePopup(form);
        PopupManager::showPasswordSuccessPopup();
        return;
    }
    debug("resetPassword: refused");
    if (form) form->shoValidateMsg(QStringLiteral("重置失败，请输入正确的密码"));
}

// The call ended without an answer (a fault, or closed by the waiting guard): the form stays as it is.
void PopupController::endPasswordCall() {
    _passwordWatch.stop();
    _passwordListeners.unlisten(ServiceEvent::RESET_PASSWORD_COMPLETE);
    _passwordCall = 0;
    if (_passwordPopup.get()) PopupManager::dismissWaitingPopup();
}

void PopupController::download(Popup*) {
    debug("download");
}

void PopupController::stopDownload() {}

void PopupController::dispose() {
    _passwordWatch.stop();
    _passwordListeners.clear();
    _passwordPopup = nullptr;
    ControllerBase::dispose();
}

}  // namespace app
