#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "model/RecordFields.h"

namespace app {

// A record of table sentence_log: practice of one sentence. -1 and an absent text mean "not set" to the
// statement builders.
struct SentenceLog {
    int studentId = -1;  // the pupil whose practice it is; the data classes set it
    int courseId = -1;
    int sentenceId = -1;
    int listen = -1;
    int record = -1;
    int score = -1;
    std::int64_t createTime = -1;
    std::int64_t syncTime = -1;

    static const RecordFields<SentenceLog>& fields();
};

}  // namespace app
