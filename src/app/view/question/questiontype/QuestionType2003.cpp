/*
 * Passes construction to the prompt page's class and replaces its recording start and restore step
 * with versions that never call the base ones.
 */
#include "view/question/questiontype/QuestionType2003.h"

#include "manager/StateManager.h"

namespace app {

QuestionType2003::QuestionType2003(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionType2002(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

// The prompt stays: the reference answers already show below.
void QuestionType2003::onRecordBtnTouch(platform::TouchEvent& event) {
    // The touch must be a tap, with practice enabled and recording not switched off.
    if (!isTap(event.currentTarget(), event) || !StateManager::isPracticeEnabled || isRecordDisabled())
        return;
    startRecording(false);
}

void QuestionType2003::restoreAnswer() {
    showLastFinishDetail();
}

}  // namespace app
