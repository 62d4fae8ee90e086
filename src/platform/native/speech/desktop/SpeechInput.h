#pragma once

#include "platform/media/PcmAudio.h"

namespace platform {

// Where an engine's recordings come from: the microphone, or in tests a prepared recording.
class SpeechInput {
public:
    virtual ~SpeechInput() = default;
    // False when nothing can be recorded; stop then hands over no samples.
    virtual bool start() = 0;
    // Ends the recording and hands over what was heard, 16-bit mono at 16 kHz.
    virtual PcmAudio stop() = 0;
};

}  // namespace platform
