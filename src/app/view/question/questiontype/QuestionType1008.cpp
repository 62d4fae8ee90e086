/*
 * Shows one question of a section whose questions share a picture and a list of options, both
 * taken from the section's first question. The id, the key and the stored answer stay this
 * question's own. The number badge and the option buttons are built in the picture's load
 * callback, so there is nothing to tap before then. Tapping, scoring and restoring go by option
 * letter through the OptionChoice helpers.
 */
#include "view/question/questiontype/QuestionType1008.h"

#include <algorithm>

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ScrollContainer.h"

#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionChoice.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

namespace app {

namespace {
constexpr int kOptionWidth = 180;
constexpr int kOptionHeight = 60;
constexpr int kPerRow = 3;
}  // namespace

QuestionType1008::QuestionType1008(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeCommon(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

OptionSquareButtonItem* QuestionType1008::button(const QString& letter) const {
    return OptionChoice::button<OptionSquareButtonItem>(_container, _data->questionId, letter);
}

void QuestionType1008::onFirstAddedToStage() {
    QuestionTypeCommon::onFirstAddedToStage();
    if (auto progress = makeSectionProgress()) {
        progress->setY(20);
        _container->addChild(std::move(progress));
    }
    std::shared_ptr<Question> first;
    // The index is tested before the group is read, and the group for being empty before its first
    // entry is taken.
    if (_typeIdx >= 0 && _typeIdx < _questionGroupList.size() &&
        !_questionGroupList.at(_typeIdx).questionGroupList.isEmpty())
        first = _questionGroupList.at(_typeIdx).questionGroupList.first();
    // Without a usable first question the page falls back on its own picture and options.
    if (!first) first = _data;
    _distracters = first->distracters;
    file = first->question;

    // With its top at 40 the picture ends at the page height less 220, just where the number badge
    // begins.
    const double height = QuestionManager::containerHeightWithBottomBar - 260;
    loadPicture(file, _container, [this, height](platform::ImageLoader& picture) {
        const double ownWidth = picture.image()->width();
        const double ownHeight = picture.image()->height();
        // Only as wide as the page; a wider picture is squeezed, its height kept.
        const double width =
            std::min<double>(ownHeight > 0 ? height * ownWidth / ownHeight : 0, UiManager::WIDTH);
        picture.setSize(width, height);
        picture.setPosition((UiManager::WIDTH - width) / 2, 40);
        picture.setTouchable(false);
        picture.setName("sharedImage");
        showOptions();
    });
}

void QuestionType1008::showOptions() {
    const double height = QuestionManager::containerHeightWithBottomBar;
    // _idx counts from 0, so index 2 shows as "3".
    _numberBadge = _container->addChild(
        new OptionButtonItem(EnumOptionButtonType::UNSELECTED, QString::number(_idx + 1)));
    _numberBadge->setName("numberBadge");
    _numberBadge->setTouchable(false);
    _numberBadge->setPosition(45, height - 220);

    const QString id = QString::number(_data->questionId);
    for (int i = 0; i < _distracters.size(); ++i) {
        auto* each = _container->addChild(new OptionSquareButtonItem(
            kOptionWidth, kOptionHeight, EnumOptionButtonType::UNSELECTED, _distracters.at(i)));
        each->setName(OPTIONBUTTON_PRE + id + '_' + QuestionManager::NumtoLetter(i + 1));
        // Three to a row, the last ending at 40 + 400 + 180 = 620. Option 4 (i = 3) starts the
        // second row, 80 below the first and 80 above the page height.
        each->setPosition(40 + (i % kPerRow) * 200, height - (2 - i / kPerRow) * 80);
        addImageTouch(each);
    }
    restoreAnswer();
}

void QuestionType1008::onImageTouchHandler(platform::TouchEvent& event) {
    OptionChoice::onTap<OptionSquareButtonItem>(*this, event, [](const QString& letter) { return letter; });
}

void QuestionType1008::checkAnswer() {
    // Counts the shared list, from which the buttons were made, and not this question's own
    // options.
    OptionChoice::markAnswer([this](const QString& letter) { return button(letter); },
                             static_cast<int>(_distracters.size()), _data->answer, _data->userAnswer);
    removeAllEvents();
}

void QuestionType1008::restoreAnswer() {
    // Looks the button up by the stored letter, so it has to run after showOptions has named the
    // buttons.
    OptionChoice::restore(*this, button(_data->userAnswer));
}

void QuestionType1008::dispose() {
    _numberBadge = nullptr;
    _distracters.clear();
    QuestionTypeCommon::dispose();
}

}  // namespace app
