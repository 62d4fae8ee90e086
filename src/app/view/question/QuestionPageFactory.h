#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "model/question/QuestionGroup.h"

namespace app {

class QuestionTypeExtend;

// The one place that maps a question-type number to its page class. The player makes every page of
// a section with the class of the section's first question's type. A type without a page class gets
// an empty page, so the test still pages and scores.
class QuestionPageFactory final {
public:
    QuestionPageFactory() = delete;

    // Makes a page with (sections, section index, index within the section, page index).
    using Maker = std::function<std::unique_ptr<QuestionTypeExtend>(const QList<QuestionGroup>& sections,
                                                                    int typeIdx, int idx, int pageIndex)>;

    static std::unique_ptr<QuestionTypeExtend> create(int questionType, const QList<QuestionGroup>& sections,
                                                      int typeIdx, int idx, int pageIndex);
    static bool hasPageClass(int questionType);
};

}  // namespace app
