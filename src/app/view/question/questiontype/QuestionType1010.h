#pragma once

#include <QStringList>

#include "view/question/QuestionTypeCommon.h"

namespace platform {
class Sprite;
}

namespace app {

class OptionSquareButtonItem;

// Grid ticking: a header row of column labels, a header column of row labels (texts or pictures) and
// a tick cell for every row and column. Every tap ticks or unticks a cell and writes the ticked cells
// to the test at once; after scoring a reference block below shows the grid with the right ticks.
class QuestionType1010 final : public QuestionTypeCommon {
public:
    static constexpr int BLOCK_HEIGHT = 90;

    QuestionType1010(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void redoQuestion() override;
    void dispose() override;

    // The reference block: the title and the grid again with exactly the right cells ticked.
    void getAnswerTable();

    // The tick cell of a row and a column (from 0), nullptr when there is none.
    OptionSquareButtonItem* cell(int row, int column) const;

    QStringList hangArray;  // the row labels
    QStringList lieArray;   // the column labels
    // Entry row * C + column: "row_column" while ticked, else empty.
    QStringList AnswerArray;
    int blockWidth = 0;
    platform::Sprite* answerSprite = nullptr;

protected:
    void onFirstAddedToStage() override;

private:
    // The corner cell and the headers into container, each header picture loaded beside its cell.
    void addHeaders(platform::DisplayObject* container, double top);
    void storeAnswer();
};

}  // namespace app
