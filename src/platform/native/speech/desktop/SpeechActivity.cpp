#include "platform/native/speech/desktop/SpeechActivity.h"

#include "platform/native/speech/desktop/FrameLevels.h"

#include <algorithm>

namespace platform {

namespace {
// A frame is voiced at or above the highest of these three levels.
// Over the recording's noise floor (its 10th percentile frame). Measured first on "dog", "hot", "jet",
// "pet" and "a" in four espeak-ng voices at 140 words a minute, with white noise 20 and 10 dB below
// the speech: at 6 dB every word kept at least 150 ms voiced. On the scoring bench's pink noise
// 10 dB below the speech, 6 dB left one "dog" of 36 and 5 of 72 one-word answers to "cat|dog|pig"
// under 150 ms; at 4 dB every "dog" kept 160 ms or more and 2 "pig" 140. Steady white and pink noise
// alone stay under 4 dB over their floor (25 two-second stretches of each: no voiced frame), while
// brown noise's rumble passes at any of these (10 of 25 stretches at 6 dB, all at 4) and is left to
// the scorer, which refuses it.
constexpr double kAboveFloorDb = 4.0;
constexpr double kBelowPeakDb = 30.0;  // under its loud frames (its fifth loudest): a word's softer sounds
constexpr double kLowestDb = -60.0;    // a microphone's own hiss in a still room lies below
// Shorter voiced runs are clicks and knocks, not speech.
constexpr qsizetype kShortestRunFrames = 3;
}  // namespace

SpeechActivity::SpeechActivity(int sampleRate) : _frameSamples(std::max(sampleRate * kFrameMs / 1000, 1)) {}

void SpeechActivity::add(const QByteArray& samples) {
    _pending += samples;
    const qsizetype frameBytes = qsizetype(_frameSamples) * 2;
    qsizetype used = 0;
    for (; used + frameBytes <= _pending.size(); used += frameBytes)
        _levels.append(
            frame_levels::levelDb(reinterpret_cast<const qint16*>(_pending.constData() + used), _frameSamples));
    _pending.remove(0, used);
}

SpeechActivity::Speech SpeechActivity::speech() const {
    Speech found;
    if (_levels.isEmpty()) return found;
    const double threshold = std::max({frame_levels::floorDb(_levels) + kAboveFloorDb,
                                       frame_levels::loudDb(_levels) - kBelowPeakDb, kLowestDb});
    bool any = false;
    for (qsizetype i = 0; i < _levels.size();) {
        if (_levels[i] < threshold) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < _levels.size() && _levels[end] >= threshold) ++end;
        if (end - i >= kShortestRunFrames) {
            if (!any) found.firstMs = i * kFrameMs;
            any = true;
            found.endMs = end * kFrameMs;
            found.voicedMs += (end - i) * kFrameMs;
        }
        i = end;
    }
    return found;
}

bool SpeechActivity::hasEnded() const {
    const Speech heard = speech();
    return heard.voicedMs >= kMinSpeechToEndMs && heardMs() - heard.endMs >= kEndSilenceMs;
}

std::optional<PcmAudio> SpeechActivity::speechOf(const PcmAudio& audio) {
    if (audio.channels != 1 || audio.sampleRate <= 0) return std::nullopt;
    SpeechActivity activity(audio.sampleRate);
    activity.add(audio.samples);
    const Speech heard = activity.speech();
    if (heard.voicedMs < kMinSpeechMs) return std::nullopt;
    const qsizetype from = audio.bytesForMs(std::max<std::int64_t>(heard.firstMs - kMarginMs, 0));
    const qsizetype to = audio.bytesForMs(heard.endMs + kMarginMs);
    PcmAudio cut = audio;
    cut.samples = audio.samples.mid(from, to - from);
    return cut;
}

}  // namespace platform
