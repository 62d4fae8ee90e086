#include "nativeExtensions/SpeechAne.h"

#include "platform/native/speech/SpeechEngine.h"
#include "platform/storage/Storage.h"

#include "util/Util.h"

namespace app {

SpeechAne& SpeechAne::getInstance() {
    static SpeechAne bridge;
    return bridge;
}

platform::SpeechEngine* SpeechAne::context() {
    platform::SpeechEngine* engine = platform::SpeechEngine::createContext(EXTENSION_ID);
    if (!engine && _hasContext) debug(QStringLiteral("SpeechAne: the extension context is gone"));
    _hasContext = engine != nullptr;
    return engine;
}

std::optional<QString> SpeechAne::init() {
    auto* engine = context();
    if (!engine) return std::nullopt;
    return engine->init();
}

void SpeechAne::StartRecord(const QString& request) {
    if (auto* engine = context()) engine->startRecord(request);
}

void SpeechAne::EndRecord() {
    if (auto* engine = context()) engine->endRecord();
}

std::optional<QString> SpeechAne::GetResult() {
    auto* engine = context();
    if (!engine) return std::nullopt;
    return engine->getResult();
}

void SpeechAne::PlayAudio(const QString& path) {
    using platform::Storage;
    const bool inside = Storage::isInside(Storage::storageDir(), path) ||
                        Storage::isInside(Storage::documentsDir(), path) ||
                        Storage::isInside(Storage::installDir(), path);
    if (!inside) {
        debug(QStringLiteral("SpeechAne: not playing a file outside the app's folders: %1").arg(path));
        return;
    }
    if (auto* engine = context()) engine->playAudio(path);
}

void SpeechAne::StopPlayAudio() {
    if (auto* engine = context()) engine->stopPlayAudio();
}

void SpeechAne::PauseAudio() {
    if (auto* engine = context()) engine->pauseAudio();
}

void SpeechAne::ResumeAudio() {
    if (auto* engine = context()) engine->resumeAudio();
}

std::int64_t SpeechAne::playbackPositionMs() {
    auto* engine = context();
    return engine ? engine->playbackPositionMs() : -1;
}

}  // namespace app
