#include "util/speech/SpeechRecording.h"

#include "ane/Speech.h"
#include "manager/StateManager.h"
#include "util/Util.h"
#include "util/speech/SpeechText.h"
#include "utils/StringUtil.h"

namespace app {

std::int64_t SpeechRecording::timeLimit(std::int64_t baseMs, const QString& referenceText) {
    const auto pieces = StringUtil::filter(referenceText).split(' ').size();
    return std::min<std::int64_t>(baseMs + 1000 * pieces, MAX_LIMIT_MS);
}

void SpeechRecording::start(const QString& referenceText, std::int64_t limitMs) {
    stop();
    _limitMs = limitMs;
    StateManager::isPracticeEnabled = false;
    _limit.start(limitMs, [this] { onLimit(); });
    _poll.startInterval(POLL_MS, [this] { onPoll(); });
    _deadline.start(limitMs + RESULT_GRACE_MS, [this] {
        debug(QStringLiteral("speech: no result %1 ms after the time limit").arg(RESULT_GRACE_MS));
        finish(SpeechText::timedOut());
    });
    Speech::StartRecord(SpeechText::request(referenceText));
}

void SpeechRecording::stop() {
    _limit.stop();
    _poll.stop();
    _deadline.stop();
}

void SpeechRecording::onLimit() {
    Speech::EndRecord();
    if (auto handler = _onTimeLimit) handler();
}

void SpeechRecording::onPoll() {
    const SpeechResult result = SpeechText::read(Speech::GetResult());
    if (result.isFinal()) {
        finish(result);
    } else if (result.status == SpeechResult::Status::Interim) {
        if (auto handler = _onScoring) handler();
    }
}

void SpeechRecording::finish(const SpeechResult& result) {
    stop();
    Speech::EndRecord();
    StateManager::isPracticeEnabled = true;
    if (auto handler = _onFinished) handler(result);
}

}  // namespace app
