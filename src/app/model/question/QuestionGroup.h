#pragma once

#include <QString>

#include "model/question/Question.h"

namespace app {

// One section of the test being taken.
class QuestionGroup final {
public:
    int questionCount = 0;
    QString quesionTypeDescription;
    int questionType = 0;
    QuestionList questionGroupList;
};

}  // namespace app
