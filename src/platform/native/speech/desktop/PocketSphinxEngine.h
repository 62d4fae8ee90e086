#pragma once

#include <QObject>
#include <QThreadPool>
#include <memory>

#include "platform/native/speech/desktop/DesktopSpeechEngine.h"
#include "platform/native/speech/desktop/PronunciationScorer.h"
#include "platform/native/speech/desktop/SpeechInput.h"
#include "platform/native/speech/desktop/SpeechRequest.h"

namespace platform {

// The desktop's real speech engine: records from its input, and at EndRecord scores the recording
// against the request with PocketSphinx on a worker thread, answering "AudioRecordEnd" until the
// final text is ready. The model loads once, on the worker, when the engine is made.
class PocketSphinxEngine final : public DesktopSpeechEngine {
public:
    // The default microphone as input, Debian's model.
    PocketSphinxEngine();
    PocketSphinxEngine(std::unique_ptr<SpeechInput> input, const SpeechModel& model);
    ~PocketSphinxEngine() override;
    PocketSphinxEngine(const PocketSphinxEngine&) = delete;
    PocketSphinxEngine& operator=(const PocketSphinxEngine&) = delete;

    QString init() override;
    void startRecord(const QString& request) override;
    void endRecord() override;
    QString getResult() override;

    // The final text for a request and a recording; what the worker runs, on any thread.
    static QString resultText(PronunciationScorer* scorer, const SpeechRequest& request, const PcmAudio& audio);

private:
    void score(const PcmAudio& audio);

    std::unique_ptr<SpeechInput> _input;
    bool _recording = false;
    SpeechRequest _request;
    QString _result;
    int _generation = 0;  // of the latest recording; a late result of an earlier one is dropped
    QObject _receiver;    // results come back to the engine's thread through it
    std::unique_ptr<PronunciationScorer> _scorer;  // made and used on the worker only
    QThreadPool _worker;
};

}  // namespace platform
