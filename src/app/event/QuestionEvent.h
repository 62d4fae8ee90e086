#pragma once

#include "event/BusEvent.h"

namespace app {

// Events of the test player, its pages and the test content reader.
class QuestionEvent final : public BusEventOf<QuestionEvent> {
public:
    using BusEventOf::BusEventOf;

    static inline const QString QEUSTIONTYPE_1001_CLICK = QStringLiteral("QuestionType_1001_click_handler");
    static inline const QString QEUSTIONTYPE_1002_FOCUS_OUT =
        QStringLiteral("QuestionType_1002_focus_out_handler");
    static inline const QString QEUSTIONTYPE_REDO = QStringLiteral("QuestionType_redo");
    static inline const QString QEUSTIONTYPE_2001_SWITCH_CHN_ENG =
        QStringLiteral("QuestionEvent_switch_CHN_ENG");
    static inline const QString FROM_SCOREPAGE_TO_QUESTION =
        QStringLiteral("QuestionEvent_from_scorePage_to_question");
    static inline const QString CALLIN_DEACTIVE = QStringLiteral("QuestionEvent_callin_deactive");
    static inline const QString CALLIN_ACTIVE = QStringLiteral("QuestionEvent_callin_active");
    static inline const QString FILE_NOT_EXIST = QStringLiteral("QuestionEvent_file_not_exist");
};

}  // namespace app
