#include "data/SentenceLogData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Row> SentenceLogData::getSentenceLog(int sentenceId) {
    return store::firstRow("SELECT * FROM sentence_log WHERE studentId = ? AND sentenceId = ?",
                           {store::pupil(), sentenceId});
}

std::int64_t SentenceLogData::addSentenceLog(const SentenceLog& log) {
    return store::returnedId(DataManager::getUpsertSql(store::ownLog(log), "studentId, sentenceId"));
}

int SentenceLogData::updateSentenceLog(const SentenceLog& log) {
    return store::changedRows(
        store::where(store::practised(DataManager::getUpdateSql(store::ownLog(log)), log),
                     "studentId = ? AND sentenceId = ?", {store::pupil(), log.sentenceId}));
}

std::optional<Rows> SentenceLogData::getSentenceLogList(int courseId) {
    return store::rows("SELECT * FROM sentence_log WHERE studentId = ? AND courseId = ?",
                       {store::pupil(), courseId});
}

std::optional<Rows> SentenceLogData::getSentenceLogListSync() {
    return store::unsentLogRows("sentence_log");
}

}  // namespace app
