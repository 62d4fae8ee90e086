#include "data/BookData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Rows> BookData::getBookList() {
    return store::rows("SELECT * FROM book ORDER BY sequence");
}

std::optional<Row> BookData::getBook(int bookId) {
    return store::firstRow("SELECT * FROM book WHERE id = ?", {bookId});
}

std::int64_t BookData::addBook(const Book& book) {
    return store::insertedId(DataManager::getInsertSql(book));
}

int BookData::updateBook(const Book& book) {
    return store::changedRows(store::where(DataManager::getUpdateSql(book), "id = ?", {book.id}));
}

std::optional<Rows> BookData::getBookListSync() {
    return store::rows(store::unsentRows("book"));
}

}  // namespace app
