#pragma once

#include "view/question/QuestionTypeCommon.h"

namespace app {

class OptionButtonItem;

// Single choice with letter badges on the scrolling page frame: a question text or a question
// picture, then text or picture options, each with its badge, under a progress strip that stays in
// place. A tap marks the option and sends "QuestionType_1001_click_handler"; the player stores the
// letter and turns the page. After scoring the key shows green and a wrong choice red, and the page
// takes no more taps. The multiple-choice page builds the same way.
class QuestionType1005 : public QuestionTypeCommon {
public:
    QuestionType1005(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // The option text placed last, and the side of a picture option.
    platform::DisplayObject* _previewTxt = nullptr;
    int _imageWidth = 200;
    // The question picture, once it has loaded.
    platform::DisplayObject* _questionImage = nullptr;

protected:
    void onFirstAddedToStage() override;
    // The badge of an option letter, nullptr when the page holds none.
    OptionButtonItem* badge(const QString& letter) const;

private:
    // The options below the question line, then the stored answer.
    void showQuestion();
};

}  // namespace app
