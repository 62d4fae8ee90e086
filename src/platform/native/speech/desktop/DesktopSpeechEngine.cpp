#include "platform/native/speech/desktop/DesktopSpeechEngine.h"

#include "platform/log/Log.h"

namespace platform {

void DesktopSpeechEngine::playAudio(const QString& path) {
    if (!_player.play(path)) log(QStringLiteral("speech: cannot play %1").arg(path));
}

}  // namespace platform
