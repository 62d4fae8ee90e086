#pragma once

#include "view/question/QuestionTypeExtend.h"

namespace app {

class FillBlankAnswer;

// Fill-in: the pupil types a free answer into the answer block, under the picture that the section's
// first question names (picture mode, the block fixed below the scrolling picture) or under the
// question's own text (text mode, the block scrolling). The block saves, judges and lifts the
// screen; the page builds the frame around it.
class QuestionType1002 final : public QuestionTypeExtend {
public:
    QuestionType1002(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    bool isPictureMode() const { return _pictureMode; }
    FillBlankAnswer* _answer = nullptr;

protected:
    void onFirstAddedToStage() override;

private:
    bool _pictureMode = false;
};

}  // namespace app
