#pragma once

#include <cstdint>
#include <optional>

#include "manager/StatementResult.h"
#include "model/SentenceLog.h"

namespace app {

// sentence_log: one row per sentence (key sentenceId).
class SentenceLogData final {
public:
    std::optional<Row> getSentenceLog(int sentenceId);
    // Inserts the row, or writes the set fields into the sentence's row when it has one already.
    std::int64_t addSentenceLog(const SentenceLog& log);
    int updateSentenceLog(const SentenceLog& log);
    std::optional<Rows> getSentenceLogList(int courseId);
    std::optional<Rows> getSentenceLogListSync();
};

}  // namespace app
