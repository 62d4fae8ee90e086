#pragma once

#include "view/question/questiontype/QuestionType2002.h"

namespace app {

// Spoken free answer: the page of the spoken answer to a prompt with the reference answers shown for
// guidance below the buttons. The recording is scored and sent as for the prompt page, but the page
// shows no score, keeps its prompt, and the player does not count the question.
class QuestionType2003 final : public QuestionType2002 {
public:
    QuestionType2003(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onRecordBtnTouch(platform::TouchEvent& event) override;
    void restoreAnswer() override;

protected:
    void showRecordScore(int, const SpeechResult&) override {}
    bool showsReferenceAnswer() const override { return true; }
};

}  // namespace app
