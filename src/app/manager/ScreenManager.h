#pragma once

#include <QString>
#include <functional>
#include <memory>

// Complete type: screen factories hand out owned screens.
#include "platform/display/DisplayObject.h"

namespace platform {
class ScreenNavigator;
}  // namespace platform

namespace app {

// The screen navigator and its screen ids: the only way to change screens.
class ScreenManager final {
public:
    ScreenManager() = delete;

    static inline const QString BOOK_SCREEN = QStringLiteral("bookScreen");
    static inline const QString COURSE_SCREEN = QStringLiteral("courseScreen");
    static inline const QString PRACTICE_SCREEN = QStringLiteral("practiceScreen");
    static inline const QString CLASS_SCREEN = QStringLiteral("classScreen");
    static inline const QString LOGIN_SCREEN = QStringLiteral("loginScreen");
    static inline const QString PROFILE_SCREEN = QStringLiteral("profileScreen");
    static inline const QString RANK_SCREEN = QStringLiteral("rankScreen");
    static inline const QString RESULT_SCREEN = QStringLiteral("resultScreen");
    static inline const QString SETTING_SCREEN = QStringLiteral("settingScreen");
    static inline const QString UNIT_SCREEN = QStringLiteral("unitScreen");
    static inline const QString REGISTER_SCREEN = QStringLiteral("registerScreen");
    static inline const QString POLICY_SCREEN = QStringLiteral("policyScreen");
    static inline const QString CLASS_STATEMENT_SCREEN = QStringLiteral("classStatementScreen");
    static inline const QString QUESTION_SCREEN = QStringLiteral("questionScreen");
    static inline const QString SCHOOL_SCREEN = QStringLiteral("schoolScreen");
    static inline const QString SCHOOL_CLASS_SCREEN = QStringLiteral("schoolClassScreen");
    static inline const QString FIND_PASSWORD_SCREEN = QStringLiteral("findPasswordScreen");
    static inline const QString HOME_SCREEN = QStringLiteral("homeScreen");

    using ScreenFactory = std::function<std::unique_ptr<platform::DisplayObject>()>;

    // Creates the navigator as the stage's lowest layer above the start-up root and registers the ids.
    static void init(platform::DisplayObject* stage);
    static void addScreen(const QString& id, ScreenFactory factory);
    static void gotoScreen(const QString& screenId);

    static platform::ScreenNavigator* navigator();
    // The id last asked for (empty before the first screen).
    static QString lastRequestedScreen();
};

}  // namespace app
