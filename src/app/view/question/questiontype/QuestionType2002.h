#pragma once

#include "view/question/QuestionTypeCommon.h"

namespace app {

class PracticeItemScore;

// Spoken answer to a prompt: a prompt text, a picture or both, the question's sound when it has one,
// a recording scored against the reference answer or answers, the score on a badge and, from the
// first recording on, the reference answer in place of the prompt, coloured word by word once
// scored. Works like the read-aloud page otherwise. Everything below the card lies in the page's own
// scroll area.
class QuestionType2002 : public QuestionTypeCommon {
public:
    QuestionType2002(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    // The base's recording; the reference answer now in place of the prompt pushes the rest down.
    void onRecordBtnTouch(platform::TouchEvent& event) override;
    // Recording off for good; the sounds still play.
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // Loads the prompt picture into the scroll area at the given size (-1 keeps the aspect), kept
    // within 500 x 250, centred on the card at the top; everything else moves down by its height.
    void loadImage_for_2002(const QString& url, double width, double height, const QString& name);

    // The reference answers under the buttons; only the free answer shows them.
    platform::TextField* _displayTxtCHN = nullptr;
    PracticeItemScore* _scoreBadge = nullptr;
    platform::DisplayObject* _promptImage = nullptr;

protected:
    void onFirstAddedToStage() override;
    void showRecordScore(int score, const SpeechResult& result) override;
    virtual bool showsReferenceAnswer() const { return false; }

    // Lays out the prompt text, the badge, the buttons and the reference answers below `top` (the
    // prompt picture's height).
    void layOut(double top);

    double _top = 0;
};

}  // namespace app
