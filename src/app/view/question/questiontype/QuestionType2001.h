#pragma once

#include "view/question/QuestionTypeExtend.h"

namespace app {

class PracticeItemScore;

// Read aloud: an English sentence and its Chinese line, the question's sound, a recording scored by
// the speech engine, the score on a badge and the sentence coloured word by word, and the pupil's own
// recording played back. The score, as text, is the question's answer.
class QuestionType2001 final : public QuestionTypeExtend {
public:
    QuestionType2001(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    // Recording off for good; the sounds still play.
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // The senior edition's language toggles: 1 both lines, 2 English, 3 Chinese, 4 neither.
    void showLines(int mode);

    platform::TextField* _displayTxtCHN = nullptr;
    PracticeItemScore* _scoreBadge = nullptr;

protected:
    void onFirstAddedToStage() override;
    void showRecordScore(int score, const SpeechResult& result) override;

private:
    BusListeners _pageBus;
};

}  // namespace app
