#include "platform/native/speech/desktop/PocketSphinxEngine.h"

#include "platform/log/Log.h"
#include "platform/media/WavFile.h"
#include "platform/native/speech/desktop/Microphone.h"
#include "platform/storage/Storage.h"

namespace platform {

PocketSphinxEngine::PocketSphinxEngine()
    : PocketSphinxEngine(std::make_unique<Microphone>(), SpeechModel::installed()) {}

PocketSphinxEngine::PocketSphinxEngine(std::unique_ptr<SpeechInput> input, const SpeechModel& model)
    : _input(std::move(input)) {
    // One thread that stays: the decoder is used by one scoring at a time.
    _worker.setMaxThreadCount(1);
    _worker.setExpiryTimeout(-1);
    _worker.start([this, model] { _scorer = std::make_unique<PronunciationScorer>(model); });
}

PocketSphinxEngine::~PocketSphinxEngine() {
    _worker.waitForDone();
}

QString PocketSphinxEngine::init() {
    return kReady;
}

void PocketSphinxEngine::startRecord(const QString& request) {
    if (_recording) _input->stop();
    ++_generation;
    _request = SpeechRequest::parse(request);
    if (!_request.valid) log(QStringLiteral("speech: request not understood"));
    _result.clear();
    _recording = true;
    if (!_input->start()) log(QStringLiteral("speech: nothing to record from"));
}

void PocketSphinxEngine::endRecord() {
    if (!_recording) return;
    _recording = false;
    const PcmAudio audio = _input->stop();
    if (!Storage::writeAll(temporaryRecordingPath(), WavFile::encode(audio))) {
        log(QStringLiteral("speech: cannot write the recording"));
        _result = kAudioFailure;
        return;
    }
    if (!_request.valid || audio.durationMs() < PronunciationScorer::kMinSpeechMs) {
        _result = kAudioFailure;
        return;
    }
    score(audio);
}

void PocketSphinxEngine::score(const PcmAudio& audio) {
    _result = kRecordEnd;
    _worker.start([this, generation = _generation, request = _request, audio] {
        const QString text = resultText(_scorer.get(), request, audio);
        QMetaObject::invokeMethod(&_receiver, [this, generation, text] {
            if (generation == _generation && _result == kRecordEnd) _result = text;
        });
    });
}

QString PocketSphinxEngine::resultText(PronunciationScorer* scorer, const SpeechRequest& request,
                                       const PcmAudio& audio) {
    if (!scorer || !scorer->isReady()) return kAudioFailure;
    const std::optional<PronunciationScorer::Score> score = scorer->score(request.alternatives, audio);
    if (!score) return kAudioFailure;
    return request.doneText(score->alternative, score->wordScores);
}

QString PocketSphinxEngine::getResult() {
    return _result;
}

}  // namespace platform
