#pragma once

#include <QStringList>

#include "view/question/questiontype/QuestionType1005.h"

namespace app {

// Multiple choice, built like single choice with badges: each tap toggles one option, and the page
// stores the chosen letters in option order, joined by "|", after every tap itself. It sends no
// event and never turns the page. After scoring every key letter shows green and every wrongly
// chosen one red.
class QuestionType1003 final : public QuestionType1005 {
public:
    QuestionType1003(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // The picks in option order: an option's letter while it is chosen, else empty text.
    QStringList AnswerArray;

private:
    // The pick of an option letter, nullptr for a letter past the last option.
    QString* pick(const QString& letter);
};

}  // namespace app
