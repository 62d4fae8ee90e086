#include "view/question/QuestionPageFactory.h"

#include <QHash>

#include "view/question/QuestionTypeEmpty.h"
#include "view/question/questiontype/QuestionType1001.h"
#include "view/question/questiontype/QuestionType1002.h"
#include "view/question/questiontype/QuestionType1003.h"
#include "view/question/questiontype/QuestionType1004.h"
#include "view/question/questiontype/QuestionType1005.h"
#include "view/question/questiontype/QuestionType1006.h"
#include "view/question/questiontype/QuestionType1007.h"
#include "view/question/questiontype/QuestionType1008.h"
#include "view/question/questiontype/QuestionType1009.h"
#include "view/question/questiontype/QuestionType1010.h"
#include "view/question/questiontype/QuestionType2001.h"
#include "view/question/questiontype/QuestionType2002.h"
#include "view/question/questiontype/QuestionType2003.h"

namespace app {

namespace {

template <class Page>
QuestionPageFactory::Maker maker() {
    return [](const QList<QuestionGroup>& sections, int typeIdx, int idx, int pageIndex) {
        return std::make_unique<Page>(sections, typeIdx, idx, pageIndex);
    };
}

// A new page type is one line here.
const QHash<int, QuestionPageFactory::Maker>& pageClasses() {
    static const QHash<int, QuestionPageFactory::Maker> classes = {
        {1001, maker<QuestionType1001>()},
        {1002, maker<QuestionType1002>()},
        {1003, maker<QuestionType1003>()},
        {1004, maker<QuestionType1004>()},
        {1005, maker<QuestionType1005>()},
        {1006, maker<QuestionType1006>()},
        {1007, maker<QuestionType1007>()},
        {1008, maker<QuestionType1008>()},
        {1009, maker<QuestionType1009>()},
        {1010, maker<QuestionType1010>()},
        {2001, maker<QuestionType2001>()},
        {2002, maker<QuestionType2002>()},
        {2003, maker<QuestionType2003>()},
    };
    return classes;
}

}  // namespace

std::unique_ptr<QuestionTypeExtend> QuestionPageFactory::create(int questionType,
                                                                const QList<QuestionGroup>& sections,
                                                                int typeIdx, int idx, int pageIndex) {
    const auto found = pageClasses().constFind(questionType);
    if (found == pageClasses().constEnd())
        return std::make_unique<QuestionTypeEmpty>(sections, typeIdx, idx, pageIndex);
    return found.value()(sections, typeIdx, idx, pageIndex);
}

bool QuestionPageFactory::hasPageClass(int questionType) {
    return pageClasses().contains(questionType);
}

}  // namespace app
