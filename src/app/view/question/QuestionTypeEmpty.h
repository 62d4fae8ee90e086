#pragma once

#include "view/question/QuestionTypeExtend.h"

namespace app {

// The page of a question whose section has no page class: the background alone. It takes no answer,
// so the question counts as unanswered.
class QuestionTypeEmpty final : public QuestionTypeExtend {
public:
    using QuestionTypeExtend::QuestionTypeExtend;

protected:
    void onFirstAddedToStage() override;
};

}  // namespace app
