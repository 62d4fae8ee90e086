#include "model/SentenceLog.h"

namespace app {

const RecordFields<SentenceLog>& SentenceLog::fields() {
    static const RecordFields<SentenceLog> table{
        "sentence_log",
        {
            {"studentId", &SentenceLog::studentId, nullptr},
            {"courseId", &SentenceLog::courseId, nullptr},
            {"sentenceId", &SentenceLog::sentenceId, nullptr},
            {"listen", &SentenceLog::listen, nullptr},
            {"record", &SentenceLog::record, nullptr},
            {"score", &SentenceLog::score, nullptr},
            {"createTime", nullptr, nullptr, &SentenceLog::createTime},
            {"syncTime", nullptr, nullptr, &SentenceLog::syncTime},
        }};
    return table;
}

}  // namespace app
