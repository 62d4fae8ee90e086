/*
 * Packs an answer with its page's place in the test into one Params and dispatches it as a click
 * event through the page's messager.
 */
#include "view/question/questiontype/element/OptionChoice.h"

#include "event/QuestionEvent.h"
#include "model/question/Params.h"
#include "view/question/QuestionTypeExtend.h"

namespace app {

void OptionChoice::send(QuestionTypeExtend& page, int questionId, const QString& answer) {
    Params params;
    params.currentQuestionIndex = page._currentQuestionIndex;
    params.questionId = questionId;
    params.userAnswer = answer;
    params.typeIdx = page._typeIdx;
    params.idx = page._idx;
    // Comes last, because the page may already have been turned when the call returns.
    page._messager->dispatchEvent(
        QuestionEvent(QuestionEvent::QEUSTIONTYPE_1001_CLICK, QVariant::fromValue(params)));
}

}  // namespace app
