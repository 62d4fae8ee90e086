#pragma once

#include <QString>

namespace platform {
class DisplayObject;
}

namespace app {

// The base of every screen controller: copies the study position and screen ids into the shared
// state, starts a synchronisation, and releases what the controller made.
class ControllerBase {
public:
    ControllerBase() = default;
    virtual ~ControllerBase() = default;
    ControllerBase(const ControllerBase&) = delete;
    ControllerBase& operator=(const ControllerBase&) = delete;

    virtual void updateStudentState(int studentId = -1, const QString& username = {},
                                    const QString& avatar = {});
    virtual void updateStudyState(int curriculumId = -1, int bookId = -1, const QString& bookName = {},
                                  int unitId = -1, const QString& unitName = {}, int courseId = -1,
                                  const QString& courseName = {}, const QString& coursePage = {},
                                  int sentenceId = -1);
    virtual void updateScreenState(const QString& previousScreen = {}, const QString& currentScreen = {});
    virtual void synchronize(platform::DisplayObject* syncIcon);
    virtual void dispose() {}

    static inline bool isSynchronize = false;
};

}  // namespace app
