#include "platform/media/AudioOutput.h"

#include "platform/media/SilentAudioOutput.h"
#include "platform/media/desktop/AudioModule.h"

namespace platform {

namespace {
bool& allowedSlot() {
    static bool allowed = true;
    return allowed;
}
}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::create() {
    if (allowedSlot()) {
        if (AudioModule* devices = AudioModule::instance(); devices && devices->hasOutput())
            return devices->createOutput();
    }
    return std::make_unique<SilentAudioOutput>();
}

void AudioOutput::setDeviceAllowed(bool allowed) {
    allowedSlot() = allowed;
}
bool AudioOutput::deviceAllowed() {
    return allowedSlot();
}

}  // namespace platform
