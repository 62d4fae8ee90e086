/*
 * Shows the question as text or as a picture and puts the answer buttons in a row below it. Each
 * way first sets _questionBottom and then calls showQuestion, which takes the buttons' height on
 * the page from it; for a picture this happens in the load callback. The buttons are named by
 * option letter, and tapping, scoring and restoring find them by that name through the
 * OptionChoice helpers.
 */
#include "view/question/questiontype/QuestionType1006.h"

#include "platform/display/TextField.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ScrollContainer.h"

#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/QuestionBg.h"
#include "view/question/questiontype/element/OptionChoice.h"
#include "view/question/questiontype/element/OptionSquareButtonTFItem.h"

namespace app {

namespace {
constexpr double kButtonSide = 128;
// Twice the button side, so the gap is as wide as a button: the first two stand at 128 and 384,
// and the second ends at 512, inside the 560 of the area.
constexpr double kButtonStep = 256;
constexpr int kSignSize = 96;
}  // namespace

QuestionType1006::QuestionType1006(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeCommon(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

OptionSquareButtonTFItem* QuestionType1006::button(const QString& letter) const {
    return OptionChoice::button<OptionSquareButtonTFItem>(_container, _data->questionId, letter);
}

void QuestionType1006::onFirstAddedToStage() {
    QuestionTypeCommon::onFirstAddedToStage();
    _bg = addChild(new QuestionBg(QuestionManager::containerHeightWithBottomBar));
    _container->setPosition(0, 50);
    _container->setWidth(560);
    _container->setHeight(_bg->height() - 60);
    addChild(_container);  // above the background
    if (auto progress = makeSectionProgress()) {
        progress->setY(10);
        addChild(std::move(progress));
    }

    if (!QuestionManager::hasImage(_data->question)) {
        auto text =
            UiManager::getTextField(pageHtml(_data->question), 45, 40, 510, 0, {}, {}, false, true, true);
        text->setTouchable(false);
        _displayTxt = _container->addChild(std::move(text));
        _questionBottom = _displayTxt->y() + _displayTxt->height();
        showQuestion();
        return;
    }
    file = _data->question;
    // The buttons wait for the picture; its count is released only after they are built.
    loadPicture(file, _container, [this](platform::ImageLoader& picture) {
        const double ownWidth = picture.image()->width();
        const double ownHeight = picture.image()->height();
        // A height of 0 would divide by zero, so such a picture counts as square.
        const double ratio = ownHeight > 0 ? ownWidth / ownHeight : 1;
        // Wide pictures are bound by width, others by height. 800 by 200 has ratio 4 and becomes
        // 500 by 125; 300 by 200 has ratio 1.5 and becomes 375 by 250. At ratio 2 both rules give
        // 500 by 250, so the size does not jump.
        const double width = ratio > 2 ? 2.0 * _imageWidth : _imageWidth * ratio;
        const double height = ratio > 2 ? width / ratio : _imageWidth;
        picture.setWidth(width);
        picture.setHeight(height);
        picture.setPosition((640 - width - 20) / 2, 40);
        picture.setTouchable(false);
        _questionImage = &picture;
        // The picture's top, its height and 20 of space: a height of 125 gives 185, and the
        // buttons start 30 lower at 215.
        _questionBottom = 40 + height + 20;
        showQuestion();
    });
}

void QuestionType1006::showQuestion() {
    const QString id = QString::number(_data->questionId);
    for (int i = 0; i < _data->distracters.size(); ++i) {
        const QString letter = QuestionManager::NumtoLetter(i + 1);
        // The sign depends on position alone: the first option gets the tick and any later one the
        // cross, whatever the option texts say.
        auto* each = _container->addChild(
            new OptionSquareButtonTFItem(kButtonSide, kButtonSide, EnumOptionButtonType::UNSELECTED,
                                         i == 0 ? QStringLiteral("√") : QStringLiteral("×"), kSignSize));
        each->setName(OPTIONBUTTON_PRE + id + '_' + letter);
        each->setPosition(kButtonSide + kButtonStep * i, _questionBottom + 30);
        addImageTouch(each);
    }
    // The stored letter's button is looked up by name, so the buttons must be in the container
    // first.
    restoreAnswer();
}

void QuestionType1006::onImageTouchHandler(platform::TouchEvent& event) {
    OptionChoice::onTap<OptionSquareButtonTFItem>(*this, event, [](const QString& letter) { return letter; });
}

void QuestionType1006::checkAnswer() {
    OptionChoice::markAnswer([this](const QString& letter) { return button(letter); },
                             static_cast<int>(_data->distracters.size()), _data->answer, _data->userAnswer);
    // After scoring a tap would choose again and disturb the marks.
    removeAllEvents();
}

void QuestionType1006::restoreAnswer() {
    OptionChoice::restore(*this, button(_data->userAnswer));
}

void QuestionType1006::dispose() {
    // Points at the loaded picture without owning it, so it is dropped before the base class
    // disposes of the page.
    _questionImage = nullptr;
    QuestionTypeCommon::dispose();
}

}  // namespace app
