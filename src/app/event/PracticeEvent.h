#pragma once

#include "event/BusEvent.h"

namespace app {

// Progress of sentence practice and of the spoken question pages. The payload is a map with
// "idx", "id" and, for a scored recording, "score".
class PracticeEvent final : public BusEventOf<PracticeEvent> {
public:
    using BusEventOf::BusEventOf;

    static inline const QString ITEM_CHANGE = QStringLiteral("itemChange");
    static inline const QString PLAY_ALL = QStringLiteral("playAll");
    static inline const QString PAUSE_ALL = QStringLiteral("pauseAll");
    static inline const QString PLAY_All_COMPLETE = QStringLiteral("playAllComplete");
    static inline const QString ORIGINAL_SOUND_COMPLETE = QStringLiteral("originalSoundComplete");
    static inline const QString RECORD_COMPLETE = QStringLiteral("recordComplete");
    static inline const QString BACK_SAVE_SOUND = QStringLiteral("baceSaveSound");
};

}  // namespace app
