#pragma once

#include <QStringList>

#include "view/question/QuestionTypeCommon.h"

namespace app {

class OptionSquareButtonItem;

// Letter recognition: a prompt and twelve letter buttons in two rows at the foot of the page, drawn
// at random with the right letter among them (never first), in the right letter's case. A tap sends
// "QuestionType_1001_click_handler" with the chosen place's letter, "|" and the twelve letters
// joined by ",", so a continued or reviewed test shows the same letters in the same places.
class QuestionType1007 final : public QuestionTypeCommon {
public:
    static constexpr int LETTER_COUNT = 12;

    QuestionType1007(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // The shown letters in place order, places 1 to 12.
    QStringList _distracters;

    // Twelve letters for a right letter: the numbers 1 to 26 shuffled, the first twelve kept, drawn
    // again while the right letter is missing or first; upper case when the right letter is.
    static QStringList drawLetters(const QString& answer);

protected:
    void onFirstAddedToStage() override;

private:
    OptionSquareButtonItem* button(const QString& place) const;

    // The place letter of the saved answer; "" when there is none or it came without its letters.
    QString _savedPlace;
};

}  // namespace app
