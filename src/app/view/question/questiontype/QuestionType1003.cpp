/*
 * Keeps one text slot per option in step with that option's badge and rebuilds the stored answer
 * from the slots at each accepted tap. The base class builds the page and, once the badges stand,
 * calls restoreAnswer, which refills slots and badges in a continued test. Scoring reads the
 * stored answer instead of the slots, repaints the badges and ends the taps.
 */
#include "view/question/questiontype/QuestionType1003.h"

#include "platform/ui/ScrollContainer.h"

#include "data/QuestionData.h"
#include "manager/QuestionManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionChoice.h"

namespace app {

QuestionType1003::QuestionType1003(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionType1005(std::move(sections), typeIdx, idx, currentQuestionIndex) {
    for (qsizetype i = 0; i < _data->distracters.size(); ++i) AnswerArray.append(QString());
}

// The slot index is the letter's number less one, so "B" gives slot 1. The pointer leads into
// AnswerArray and holds only until the array is resized or cleared.
QString* QuestionType1003::pick(const QString& letter) {
    const int index = QuestionManager::LettertoNum(letter) - 1;
    if (index < 0 || index >= AnswerArray.size()) return nullptr;
    return &AnswerArray[index];
}

void QuestionType1003::onImageTouchHandler(platform::TouchEvent& event) {
    platform::DisplayObject* element = event.currentTarget();
    if (!isTap(element, event)) return;
    const QString letter = OptionChoice::letterOf(element->name());
    OptionButtonItem* each = badge(letter);
    QString* chosen = pick(letter);
    if (!each || !chosen) return;
    if (each->buttonStatus == EnumOptionButtonType::UNSELECTED) {
        each->showOptionButton(EnumOptionButtonType::SELECTED);
        *chosen = letter;
    } else {
        each->showOptionButton(EnumOptionButtonType::UNSELECTED);
        chosen->clear();
    }
    // With A and C of four options chosen, the slots "A", "", "C", "" give "A|C", whichever was
    // tapped first. The order matters, as checkAnswer compares this text with the key as a whole.
    const QString answer =
        QuestionManager::convertArraryToString(QuestionManager::removeEnmptyFromArrary(AnswerArray));
    if (_currentQuestionIndex < 0 || _currentQuestionIndex >= QuestionManager::list.size()) return;
    Question& question = *QuestionManager::list.at(_currentQuestionIndex);
    question.userAnswer = answer;
    QuestionData::updateQuestionUserAnswer(question.questionTypeId, question.questionId, answer);
}

void QuestionType1003::checkAnswer() {
    const QStringList right = _data->answer.split('|');
    for (qsizetype i = 0; i < _data->distracters.size(); ++i) {
        const QString letter = QuestionManager::NumtoLetter(static_cast<int>(i) + 1);
        if (OptionButtonItem* each = badge(letter))
            each->showOptionButton(right.contains(letter) ? EnumOptionButtonType::CORRECT
                                                          : EnumOptionButtonType::UNSELECTED);
    }
    // Must follow the first pass, which would repaint the red. With key "A|C" and answer "A|B", A
    // and C turn green and B red.
    if (_data->userAnswer != _data->answer) {
        for (const QString& letter : _data->userAnswer.split('|')) {
            OptionButtonItem* each = badge(letter);
            if (each && !right.contains(letter)) each->showOptionButton(EnumOptionButtonType::WRONG);
        }
    }
    removeAllEvents();
}

void QuestionType1003::restoreAnswer() {
    if (!QuestionManager::isContinueDoingTest) return;
    for (const QString& letter : _data->userAnswer.split('|')) {
        OptionButtonItem* each = badge(letter);
        QString* chosen = pick(letter);
        if (!each || !chosen) continue;
        // The slot is refilled with the badge because the next tap rebuilds the whole answer from
        // the slots; with empty slots, "A|C" plus a tap on D would be stored as "D".
        each->showOptionButton(EnumOptionButtonType::SELECTED);
        *chosen = letter;
    }
    showLastFinishDetail();
}

void QuestionType1003::dispose() {
    AnswerArray.clear();
    QuestionType1005::dispose();
}

}  // namespace app
