#pragma once

#include "event/BusEvent.h"

namespace app {

// Answers of the remote service and the end of a synchronisation.
class ServiceEvent final : public BusEventOf<ServiceEvent> {
public:
    using BusEventOf::BusEventOf;

    static inline const QString REGISTER_COMPLETE = QStringLiteral("registerComplete");
    static inline const QString LOGIN_COMPLETE = QStringLiteral("loginComplete");
    static inline const QString OTHER_LOGIN_COMPLETE = QStringLiteral("otherLoginComplete");
    static inline const QString GET_STUDENT_COMPLETE = QStringLiteral("getStudentCoplete");
    static inline const QString DOWNLOAD_COMPLETE = QStringLiteral("downloadComplete");
    static inline const QString RESET_PASSWORD_COMPLETE = QStringLiteral("resetPasswordComplete");
    static inline const QString SET_NICKNAME_COMPLETE = QStringLiteral("resetNicknameComplete");
    static inline const QString BIND_CLASS_COMPLETE = QStringLiteral("bindClassComplete");
    static inline const QString SYNCHRONIZE_COMPLETE = QStringLiteral("synchronizeComplete");
    static inline const QString SYNCHRONIZE_UP_COMPLETE = QStringLiteral("synchronizeUpComplete");
    static inline const QString GET_VERSION_COMPLETE = QStringLiteral("getVersionComplete");
    static inline const QString GET_SCHOOL_COMPLETE = QStringLiteral("getSchoolComplete");
    static inline const QString SYNC = QStringLiteral("SYNC");
    static inline const QString GET_SCHOOL_AUTO = QStringLiteral("getSchoolAutoComplete");
    static inline const QString GET_NEWSCHOOLUSER_COMPLETE = QStringLiteral("get_new_school_user_Complete");
};

}  // namespace app
