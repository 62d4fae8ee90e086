#include "data/SentenceLogData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Row> SentenceLogData::getSentenceLog(int sentenceId) {
    return store::firstRow("SELECT * FROM sentence_log WHERE sentenceId = ?", {sentenceId});
}

std::int64_t SentenceLogData::addSentenceLog(const SentenceLog& log) {
    return store::returnedId(DataManager::getUpsertSql(log, "sentenceId"));
}

int SentenceLogData::updateSentenceLog(const SentenceLog& log) {
    return store::changedRows(
        store::where(store::practised(DataManager::getUpdateSql(log), log), "sentenceId = ?", {log.sentenceId}));
}

std::optional<Rows> SentenceLogData::getSentenceLogList(int courseId) {
    return store::rows("SELECT * FROM sentence_log WHERE courseId = ?", {courseId});
}

std::optional<Rows> SentenceLogData::getSentenceLogListSync() {
    return store::rows(store::unsentRows("sentence_log"));
}

}  // namespace app
