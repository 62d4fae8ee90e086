#pragma once

#include <QString>

#include "platform/display/DisplayObject.h"
#include "platform/display/TouchEvent.h"

#include "manager/QuestionManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/QuestionTypeExtend.h"

namespace app {

// What the one-tap choice pages share around their option buttons: the chosen button among its
// siblings, the answer sent to the player, and the key and a wrong choice marked after scoring.
class OptionChoice final {
public:
    OptionChoice() = delete;

    // The letter (or place) of an option element named prefix + question id + "_" + letter.
    static QString letterOf(const QString& name) { return name.section('_', 2, 2); }

    // The option button of a question's letter directly in container, nullptr when there is none.
    template <class Button>
    static Button* button(const platform::DisplayObject* container, int questionId, const QString& letter) {
        if (!container || letter.isEmpty()) return nullptr;
        return dynamic_cast<Button*>(container->childByName(QuestionTypeExtend::OPTIONBUTTON_PRE +
                                                            QString::number(questionId) + '_' + letter));
    }

    // A tap on an option element of page: the Button of its letter chosen among the page's, and
    // answerFor(letter) sent. Touches that are no tap, and elements without a letter, do nothing.
    template <class Button, class Answer>
    static void onTap(QuestionTypeExtend& page, platform::TouchEvent& event, Answer answerFor) {
        platform::DisplayObject* element = event.currentTarget();
        if (!QuestionTypeExtend::isTap(element, event)) return;
        const QString letter = letterOf(element->name());
        if (letter.isEmpty()) return;
        selectOnly<Button>(page._container, letter);
        send(page, element->name().section('_', 1, 1).toInt(), answerFor(letter));
    }

    // "QuestionType_1001_click_handler" with the page's place in the test and the answer; the player
    // stores it and turns the page before this returns.
    static void send(QuestionTypeExtend& page, int questionId, const QString& answer);

    // Every Button directly in container: the one of that letter selected, the others not.
    template <class Button>
    static void selectOnly(const platform::DisplayObject* container, const QString& letter) {
        if (!container) return;
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto* each = dynamic_cast<Button*>(container->childAt(i)))
                each->showOptionButton(letterOf(each->name()) == letter ? EnumOptionButtonType::SELECTED
                                                                        : EnumOptionButtonType::UNSELECTED);
    }

    // When a test is continued: the stored answer's button (when the page holds one) selected, then
    // in review the marks.
    template <class Button>
    static void restore(QuestionTypeExtend& page, Button* chosen) {
        if (!QuestionManager::isContinueDoingTest) return;
        if (chosen) chosen->showOptionButton(EnumOptionButtonType::SELECTED);
        page.showLastFinishDetail();
    }

    // After scoring: the first `count` options' buttons (find(letter), skipped when absent) show the
    // key green and the rest plain; a saved answer other than the key shows red. Key and answer are
    // trimmed, as the scoring reads them.
    template <class Find>
    static void markAnswer(Find find, int count, const QString& untrimmedKey, const QString& untrimmedSaved) {
        const QString key = QuestionManager::trim(untrimmedKey);
        const QString saved = QuestionManager::trim(untrimmedSaved);
        for (int i = 0; i < count; ++i) {
            const QString letter = QuestionManager::NumtoLetter(i + 1);
            if (auto* each = find(letter))
                each->showOptionButton(letter == key ? EnumOptionButtonType::CORRECT
                                                     : EnumOptionButtonType::UNSELECTED);
        }
        if (saved != key && !saved.isEmpty())
            if (auto* wrong = find(saved)) wrong->showOptionButton(EnumOptionButtonType::WRONG);
    }
};

}  // namespace app
