#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>

#include "platform/media/PcmAudio.h"

namespace platform {

// Where a recording holds speech, judged against the recording's own levels: a 10 ms frame is
// voiced when it stands well above the recording's noise floor and not far below its loudest
// frames, so that a soft or a loud voice, in a quiet or a noisy room, is judged alike. Fed while
// recording, it also tells when the pupil has stopped speaking.
class SpeechActivity final {
public:
    static constexpr int kFrameMs = 10;
    // Less voiced time than this is no usable speech. A short word ("dog", "hot") is 150-300 ms, but
    // said quickly in a noisy room less of it stands clear of the noise: "pig" at 175 words a
    // minute by four espeak-ng voices, pink noise 10 dB under it, kept 100-150 ms voiced, one of the
    // four under 120. Steady noise keeps none, and a knock is shorter than a voiced run.
    static constexpr std::int64_t kMinSpeechMs = 100;
    // A recording ends of itself only after this much speech, so that a short noise before the
    // pupil begins does not end it; less is still scored when the time limit ends it.
    static constexpr std::int64_t kMinSpeechToEndMs = 150;
    // This much quiet after speech ends a recording, as a phone's engine ends one.
    static constexpr std::int64_t kEndSilenceMs = 1000;
    // Quiet kept on either side of the speech when a recording is cut to it: the recogniser places
    // silence at both ends.
    static constexpr std::int64_t kMarginMs = 200;

    // 16-bit mono samples at this rate.
    explicit SpeechActivity(int sampleRate);

    // Samples heard next; a frame's remainder waits for the next call.
    void add(const QByteArray& samples);
    std::int64_t heardMs() const { return _levels.size() * kFrameMs; }

    struct Speech {
        std::int64_t voicedMs = 0;
        std::int64_t firstMs = 0;  // where the first voiced run begins
        std::int64_t endMs = 0;    // where the last one ends
    };
    Speech speech() const;
    bool hasSpeech() const { return speech().voicedMs >= kMinSpeechMs; }
    // kMinSpeechToEndMs of speech, then kEndSilenceMs of quiet.
    bool hasEnded() const;

    // The recording cut to its speech with kMarginMs on either side; nullopt when it holds no usable
    // speech.
    static std::optional<PcmAudio> speechOf(const PcmAudio& audio);

private:
    int _frameSamples;
    QByteArray _pending;
    QList<double> _levels;  // dBFS per frame
};

}  // namespace platform
