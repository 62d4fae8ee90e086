#pragma once

#include "controller/ControllerBase.h"

namespace app {

// The book grid's controller: keeps the chosen book in the stored student row, so the next launch
// opens that book's unit list.
class BookController final : public ControllerBase {
public:
    // Writes the three ids over the one student row, or inserts a row holding only them.
    void updateStudentData(int curriculumId, int bookId, int unitId);
    void dispose() override { ControllerBase::dispose(); }
};

}  // namespace app
