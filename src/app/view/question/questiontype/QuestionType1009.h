#pragma once

#include <QStringList>

#include "view/question/QuestionTypeCommon.h"

namespace platform {
class Sprite;
}

namespace app {

class OptionSquareButtonItem;

// Picture matching: a column of pictures on the left and one on the right; touching a left picture
// and then a right one draws a line between them. Every match is written to the test at once and the
// page stays; after scoring a reference block below shows the right matches in blue.
class QuestionType1009 final : public QuestionTypeCommon {
public:
    static inline const QString IMAGEBORDER_PRE = QStringLiteral("imageborder_");
    static inline const QString DRAWLINE_PRE = QStringLiteral("drawline_");

    QuestionType1009(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void redoQuestion() override;
    void dispose() override;

    // The reference block: the title and every pair again, joined by its right line.
    void getAnswerTable();

    // The pupil's line from a left picture (from 0), nullptr while it is unmatched.
    platform::DisplayObject* line(int left) const;
    OptionSquareButtonItem* selectionFrame(int left) const;

    // Per left picture the place letter of its matched right picture, empty until matched.
    QStringList AnswerArray;
    int _currentClickImageId = -1;
    platform::Sprite* answerSprite = nullptr;

protected:
    void onFirstAddedToStage() override;

private:
    int pairCount() const { return static_cast<int>(AnswerArray.size()); }
    void selectLeft(int left);
    void match(int left, const QString& letter);
    // The pupil's black line from a left picture to the right picture of a place letter; a letter that
    // names no shown right picture draws none.
    void drawMatch(int left, const QString& letter);
    void removeLine(int left);
};

}  // namespace app
