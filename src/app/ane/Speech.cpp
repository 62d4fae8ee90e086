#include "ane/Speech.h"

#include "platform/native/speech/SpeechEngine.h"

#include "nativeExtensions/SpeechAne.h"

namespace app {

std::optional<QString> Speech::init() {
    return SpeechAne::getInstance().init();
}
void Speech::StartRecord(const QString& request) {
    SpeechAne::getInstance().StartRecord(request);
}
void Speech::EndRecord() {
    SpeechAne::getInstance().EndRecord();
}
std::optional<QString> Speech::GetResult() {
    return SpeechAne::getInstance().GetResult();
}
void Speech::PlayAudio(const QString& path) {
    SpeechAne::getInstance().PlayAudio(path);
}
void Speech::StopPlayAudio() {
    SpeechAne::getInstance().StopPlayAudio();
}
void Speech::PauseAudio() {
    SpeechAne::getInstance().PauseAudio();
}
void Speech::ResumeAudio() {
    SpeechAne::getInstance().ResumeAudio();
}
std::int64_t Speech::playbackPositionMs() {
    return SpeechAne::getInstance().playbackPositionMs();
}
QString Speech::tempRecordPath() {
    return platform::SpeechEngine::temporaryRecordingPath();
}

}  // namespace app
