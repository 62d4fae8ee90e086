#include "model/Book.h"

namespace app {

const RecordFields<Book>& Book::fields() {
    static const RecordFields<Book> table{"book",
                                          {
                                              {"id", &Book::id, nullptr},
                                              {"curriculumId", &Book::curriculumId, nullptr},
                                              {"name", nullptr, &Book::name},
                                              {"createTime", nullptr, nullptr, &Book::createTime},
                                              {"syncTime", nullptr, nullptr, &Book::syncTime},
                                          }};
    return table;
}

}  // namespace app
