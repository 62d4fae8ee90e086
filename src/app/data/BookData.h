#pragma once

#include <cstdint>
#include <optional>

#include "manager/StatementResult.h"
#include "model/Book.h"

namespace app {

// The seeded book table.
class BookData final {
public:
    std::optional<Rows> getBookList();  // ascending by sequence
    std::optional<Row> getBook(int bookId);
    std::int64_t addBook(const Book& book);
    int updateBook(const Book& book);
    std::optional<Rows> getBookListSync();
};

}  // namespace app
