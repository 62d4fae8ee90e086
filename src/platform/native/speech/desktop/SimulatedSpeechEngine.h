#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/media/AudioPlayer.h"
#include "platform/native/speech/SpeechEngine.h"
#include "platform/native/speech/desktop/Microphone.h"
#include "platform/time/Clock.h"

namespace platform {

// The desktop's speech engine. It records from the default microphone when there is one (else it
// makes a short recording of its own), writes the temporary WAV when the recording ends, reports
// "AudioRecordEnd" while it "scores" and then gives a result text in the engine's format. The
// scores come from RecordingMeasure unless a test scripts them.
class SimulatedSpeechEngine final : public SpeechEngine {
public:
    enum class Outcome {
        Measured,            // scores from the recording's loudness and length
        ChosenScores,        // Script::wordScores, as given
        AudioFailure,        // the final text "AudioFailure"
        NearEmptyRecording,  // a WAV of its header alone, scored by measure (all 0)
        NeverAnswers,        // "AudioRecordEnd" for ever
    };
    struct Script {
        Outcome outcome = Outcome::Measured;
        QList<int> wordScores;
        int alternative = -1;  // the recognised alternative; -1: the one nearest the recording's length
        bool useMicrophone = true;
        std::int64_t scoringMs = 1200;  // from EndRecord to the final text

        Script& setOutcome(Outcome value) {
            outcome = value;
            return *this;
        }
        Script& setWordScores(QList<int> scores) {
            outcome = Outcome::ChosenScores;
            wordScores = std::move(scores);
            return *this;
        }
        Script& setAlternative(int index) {
            alternative = index;
            return *this;
        }
        Script& setMicrophone(bool use) {
            useMicrophone = use;
            return *this;
        }
        Script& setScoringMs(std::int64_t ms) {
            scoringMs = ms;
            return *this;
        }
    };

    static inline const QString kRecordEnd = QStringLiteral("AudioRecordEnd");
    static inline const QString kAudioFailure = QStringLiteral("AudioFailure");

    SimulatedSpeechEngine() = default;
    explicit SimulatedSpeechEngine(Script script) : _script(std::move(script)) {}
    SimulatedSpeechEngine(const SimulatedSpeechEngine&) = delete;
    SimulatedSpeechEngine& operator=(const SimulatedSpeechEngine&) = delete;

    void setScript(Script script) { _script = std::move(script); }
    const Script& script() const { return _script; }
    QString lastRequest() const { return _request; }
    bool isRecording() const { return _phase == Phase::Recording; }
    AudioPlayer& player() { return _player; }

    QString init() override;
    void startRecord(const QString& request) override;
    void endRecord() override;
    QString getResult() override;
    void playAudio(const QString& path) override;
    void stopPlayAudio() override;
    void pauseAudio() override;
    void resumeAudio() override;
    std::int64_t playbackPositionMs() const override;

private:
    enum class Phase { Idle, Recording, Scoring, Done };
    struct Request {
        bool valid = false;
        bool multipleChoice = false;
        QList<QStringList> alternatives;  // the words of each
    };

    static Request parseRequest(const QString& text);
    QString finalText(const PcmAudio& recording) const;

    Script _script;
    Phase _phase = Phase::Idle;
    QString _request;
    Request _parsed;
    Microphone _microphone;
    QString _result;
    Timer _scoring;
    AudioPlayer _player;
};

}  // namespace platform
