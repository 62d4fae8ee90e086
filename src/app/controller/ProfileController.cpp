#include "controller/ProfileController.h"

#include "ane/Network.h"
#include "controller/account/AccountAnswer.h"
#include "data/StudentData.h"
#include "event/ServiceEvent.h"
#include "manager/PopupManager.h"
#include "manager/ScreenManager.h"
#include "manager/ServiceManager.h"
#include "manager/StateManager.h"
#include "model/Student.h"

namespace app {

ProfileController::~ProfileController() {
    _bus.clear();
}

void ProfileController::updateStudentData(const QString& nickname) {
    // Offline nothing could be sent: the pupil leaves at once and is told.
    if (!Network::isConnected()) {
        leave();
        PopupManager::netWorkPopup();
        return;
    }
    PopupManager::showWaitingPopup(QStringLiteral("正在更新数据......"), false);
    ServiceManager::setNickname(StateManager::studentId, nickname);
    _guard.start(GUARD_MS, [this] { onGuard(); });
    _bus.listen(ServiceEvent::SET_NICKNAME_COMPLETE, [this](const BusEvent& event) { onAnswer(event.data); });
}

void ProfileController::onAnswer(const QVariant& answer) {
    _bus.unlisten(ServiceEvent::SET_NICKNAME_COMPLETE);
    _guard.stop();
    if (ServiceManager::isSuccess(answer)) {
        Student student;
        student.id = StateManager::studentId;
        student.realname = AccountAnswer::text(AccountAnswer::results(answer), "nickname");
        StudentData().updateStudent(student);
        StateManager::realname = student.realname;
        leave();
        return;
    }
    // A refused name keeps the old one, and the pupil learns it was not saved.
    leave();
    const QString why = AccountAnswer::message(answer);
    if (why.isEmpty())
        PopupManager::showOverTimePopup();
    else
        PopupManager::showMessagePopup(why);
}

void ProfileController::onGuard() {
    _bus.unlisten(ServiceEvent::SET_NICKNAME_COMPLETE);
    leave();
    PopupManager::showOverTimePopup();
}

void ProfileController::leave() {
    PopupManager::hideLoadingPopup();
    ScreenManager::gotoScreen(StateManager::previousScreen.value_or(QString()));
}

void ProfileController::dispose() {
    _guard.stop();
    _bus.clear();
    ControllerBase::dispose();
}

}  // namespace app
