#pragma once

#include "view/question/QuestionTypeExtend.h"

namespace app {

class OptionButtonItem;

// Single choice: a question text and two or more options (texts, pictures, or "True" and "False"),
// each with a letter badge. A tap marks the option and sends "QuestionType_1001_click_handler"; the
// player stores the letter and turns the page. After scoring the key shows green and a wrong choice
// red, and the page takes no more taps.
class QuestionType1001 final : public QuestionTypeExtend {
public:
    QuestionType1001(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // The option text placed last, and the side of a picture option.
    platform::DisplayObject* _previewTxt = nullptr;
    int _imageWidth = 200;

protected:
    void onFirstAddedToStage() override;

private:
    QString letter(int option) const;
    OptionButtonItem* badge(const QString& letter) const;
};

}  // namespace app
