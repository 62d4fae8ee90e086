#include "controller/SettingController.h"

#include "StartClass.h"
#include "core/Vistor.h"
#include "data/StudentData.h"
#include "manager/StateManager.h"

namespace app {

void SettingController::logout() {
    StudentData::logoutStudent();
    StateManager::resetForLaunch();
    StateManager::clearSchool();
    if (Vistor::screenPathManager) Vistor::screenPathManager->clear();
    // As at a launch without a signed-in pupil: the placeholder student, then the routing to the login.
    StartClass::restoreStudent();
}

}  // namespace app
