#include "controller/ControllerBase.h"

#include "controller/Synchronization.h"
#include "manager/StateManager.h"

namespace app {

void ControllerBase::updateStudentState(int studentId, const QString& username, const QString& avatar) {
    if (studentId > -1) StateManager::studentId = studentId;
    if (!username.isEmpty()) StateManager::username = username;
    if (!avatar.isEmpty()) StateManager::avatar = avatar;
}

void ControllerBase::updateStudyState(int curriculumId, int bookId, const QString& bookName, int unitId,
                                      const QString& unitName, int courseId, const QString& courseName,
                                      const QString& coursePage, int sentenceId) {
    if (curriculumId > -1) StateManager::curriculumId = curriculumId;
    if (bookId > -1) StateManager::bookId = bookId;
    if (!bookName.isEmpty()) StateManager::bookName = bookName;
    if (unitId > -1) StateManager::unitId = unitId;
    if (!unitName.isEmpty()) StateManager::unitName = unitName;
    if (courseId > -1) StateManager::courseId = courseId;
    if (!courseName.isEmpty()) StateManager::courseName = courseName;
    if (!coursePage.isEmpty()) StateManager::coursePage = coursePage;
    if (sentenceId > -1) StateManager::sentenceId = sentenceId;
}

void ControllerBase::updateScreenState(const QString& previousScreen, const QString& currentScreen) {
    if (previousScreen == currentScreen) return;
    if (!previousScreen.isEmpty()) StateManager::previousScreen = previousScreen;
    if (!currentScreen.isEmpty()) StateManager::currentScreen = currentScreen;
}

void ControllerBase::synchronize(platform::DisplayObject* syncIcon) {
    Synchronization::start(syncIcon);
}

}  // namespace app
