#include "platform/media/desktop/AudioModule.h"

#include "platform/log/Log.h"
#include "platform/native/desktop/DesktopModule.h"

namespace platform {

AudioModule* AudioModule::instance() {
    static AudioModule* const module = [] {
        const auto entry = reinterpret_cast<AudioModuleEntry>(
            DesktopModule::entry(DesktopModule::files(QStringLiteral("orvane_audio")), kAudioModuleEntry,
                                 QStringLiteral("audio"), QStringLiteral("no sound is played or recorded")));
        return entry ? entry(AudioHost{[](const QString& line) { log(line); }}) : nullptr;
    }();
    return module;
}

}  // namespace platform
