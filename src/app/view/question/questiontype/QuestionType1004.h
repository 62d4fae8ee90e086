#pragma once

#include <QStringList>

#include "view/question/QuestionTypeCommon.h"

namespace app {

class OptionSquareButtonItem;

// Picture numbering: a column of pictures, each with a row of number buttons 1 to N beside it; the
// pupil gives every picture one number. Every pick is written to the test at once and the page stays;
// the player judges the whole text at scoring, then every row shows its right number and a wrong pick.
class QuestionType1004 final : public QuestionTypeCommon {
public:
    QuestionType1004(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void redoQuestion() override;
    void dispose() override;

    // The number button of a row (from 0) and a number (from 1), nullptr when there is none.
    OptionSquareButtonItem* numberButton(int row, int number) const;

    // Per picture the picked number, empty until picked.
    QStringList AnswerArray;
    // The side of a number button: 450 / N - 20, cut.
    int _buttonSide = 0;

protected:
    void onFirstAddedToStage() override;

private:
    int numberCount() const { return static_cast<int>(_data->distracters.size()); }
    void pick(int row, int number);
};

}  // namespace app
