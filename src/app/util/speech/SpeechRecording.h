#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/time/Clock.h"

#include "util/speech/SpeechResult.h"

namespace app {

// One scored recording of the speech engine, as every spoken control runs it: the request goes
// out, the time limit ends the recording, and GetResult is polled every 1000 ms until a final
// text. A result that has not come 10 s after the time limit counts as a failed scoring. The
// audio lock (isPracticeEnabled of StateManager) is taken at the start and freed at the end.
class SpeechRecording final {
public:
    static constexpr std::int64_t POLL_MS = 1000;
    static constexpr std::int64_t RESULT_GRACE_MS = 10000;
    static constexpr std::int64_t MAX_LIMIT_MS = 30000;

    // base + 1000 ms for each piece of the filtered text split at single blanks, at most 30000 ms;
    // alternatives count as one text and an empty text as one piece.
    static std::int64_t timeLimit(std::int64_t baseMs, const QString& referenceText);

    SpeechRecording() = default;
    SpeechRecording(const SpeechRecording&) = delete;
    SpeechRecording& operator=(const SpeechRecording&) = delete;

    // The limit passed; EndRecord has been sent.
    void setTimeLimitHandler(std::function<void()> handler) { _onTimeLimit = std::move(handler); }
    // A poll read "AudioRecordEnd".
    void setScoringHandler(std::function<void()> handler) { _onScoring = std::move(handler); }
    // The final result: the timers are stopped, EndRecord sent and the lock freed. This recording
    // may be destroyed from inside the handler.
    void setFinishedHandler(std::function<void(const SpeechResult&)> handler) {
        _onFinished = std::move(handler);
    }

    // Takes the lock, sends the request for the reference text and starts the time limit, the
    // poll and the deadline; an earlier recording of this object stops waiting first.
    void start(const QString& referenceText, std::int64_t limitMs);
    // Stops waiting without a result; the engine and the lock are left as they are.
    void stop();

    bool isWaiting() const { return _poll.isActive(); }
    bool isRecording() const { return _limit.isActive(); }
    std::int64_t limitMs() const { return _limitMs; }

private:
    void onLimit();
    void onPoll();
    void finish(const SpeechResult& result);

    std::function<void()> _onTimeLimit;
    std::function<void()> _onScoring;
    std::function<void(const SpeechResult&)> _onFinished;
    std::int64_t _limitMs = 0;
    platform::Timer _limit;
    platform::Timer _poll;
    platform::Timer _deadline;
};

}  // namespace app
