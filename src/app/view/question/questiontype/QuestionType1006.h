#pragma once

#include "view/question/QuestionTypeCommon.h"

namespace app {

class OptionSquareButtonTFItem;

// True or false: a question text or picture and two large buttons, the tick "√" (option A, true) and
// the cross "×" (option B, false). A tap chooses and sends "QuestionType_1001_click_handler"; the
// player stores "A" or "B" and turns the page.
class QuestionType1006 final : public QuestionTypeCommon {
public:
    QuestionType1006(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    platform::DisplayObject* _questionImage = nullptr;
    int _imageWidth = 250;

protected:
    void onFirstAddedToStage() override;

private:
    // The buttons below the question line, then the stored answer.
    void showQuestion();
    OptionSquareButtonTFItem* button(const QString& letter) const;

    double _questionBottom = 0;
};

}  // namespace app
