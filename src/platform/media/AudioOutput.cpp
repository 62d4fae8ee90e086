#include "platform/media/AudioOutput.h"

#include "platform/media/DeviceAudioOutput.h"
#include "platform/media/SilentAudioOutput.h"

namespace platform {

namespace {
bool& allowedSlot() {
    static bool allowed = true;
    return allowed;
}
}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::create() {
    if (allowedSlot() && DeviceAudioOutput::deviceExists()) return std::make_unique<DeviceAudioOutput>();
    return std::make_unique<SilentAudioOutput>();
}

void AudioOutput::setDeviceAllowed(bool allowed) {
    allowedSlot() = allowed;
}
bool AudioOutput::deviceAllowed() {
    return allowedSlot();
}

}  // namespace platform
