/*
 * Builds the page in two steps: first the question, as text or as a picture, then the lettered
 * options below it and the stored answer. Text goes through both steps at once, while a picture
 * question runs the second from the load callback. Both ways leave a text field in _displayTxt,
 * from which showQuestion measures. Taps, scoring and restoring pass through the OptionChoice
 * helpers, which get the page's badges by letter.
 */
#include "view/question/questiontype/QuestionType1005.h"

#include "platform/display/TextField.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ScrollContainer.h"

#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/QuestionBg.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionChoice.h"

namespace app {

namespace {
constexpr double kAreaWidth = 580;
constexpr double kQuestionWrap = 510;

double bottomOf(const platform::DisplayObject* object) {
    return object->y() + object->height();
}
}  // namespace

QuestionType1005::QuestionType1005(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeCommon(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

OptionButtonItem* QuestionType1005::badge(const QString& letter) const {
    return OptionChoice::button<OptionButtonItem>(_container, _data->questionId, letter);
}

void QuestionType1005::onFirstAddedToStage() {
    QuestionTypeCommon::onFirstAddedToStage();
    _bg = addChild(new QuestionBg(QuestionManager::containerHeightWithBottomBar));
    _container->setPosition(10, 50);
    _container->setWidth(kAreaWidth);
    // The area starts at 50, so it ends 10 short of the background's height.
    _container->setHeight(_bg->height() - 60);
    addChild(_container);  // above the background
    if (auto progress = makeSectionProgress()) {
        progress->setY(10);
        addChild(std::move(progress));
    }

    if (!QuestionManager::hasImage(_data->question)) {
        auto text = UiManager::getTextField(pageHtml(_data->question), 45, 40, kQuestionWrap, 0, {}, {},
                                            false, true, true);
        text->setTouchable(false);
        _displayTxt = _container->addChild(std::move(text));
        showQuestion();
        return;
    }
    file = _data->question;
    // The options wait for the picture; its count is released only after they are built, so the
    // player never sees 0 before the option pictures are counted.
    loadPicture(file, _container, [this](platform::ImageLoader& picture) {
        const double ownWidth = picture.image()->width();
        const double ownHeight = picture.image()->height();
        const double ratio = ownHeight > 0 ? ownWidth / ownHeight : 1;
        // A picture more than twice as wide as high fills the area less 20: 600 by 200 becomes 560
        // by about 187. Others get 1.5 times the option side: 400 by 400 becomes 300 by 300, at x
        // (580 - 300) / 2 + 10 = 150.
        const double width = ratio > 2 ? kAreaWidth - 20 : 1.5 * _imageWidth;
        const double height = width / ratio;
        picture.setSize(width, height);
        picture.setPosition((kAreaWidth - width) / 2 + 10, 20);
        picture.setTouchable(false);
        _questionImage = &picture;
        auto line =
            UiManager::getTextField({}, 45, 20 + height + 20, kQuestionWrap, 0, {}, {}, false, true, true);
        line->setTouchable(false);
        _displayTxt = _container->addChild(std::move(line));
        showQuestion();
    });
}

void QuestionType1005::showQuestion() {
    const double firstTop = bottomOf(_displayTxt) + 30;
    if (auto* last = addLetteredOptions(firstTop, _imageWidth)) _previewTxt = last;
    // Must follow the options, whose badges it looks up. The call is virtual, so the
    // multiple-choice page restores its several letters here.
    restoreAnswer();
}

void QuestionType1005::onImageTouchHandler(platform::TouchEvent& event) {
    // The function turns the tapped letter into the answer text; here the letter itself is the
    // answer.
    OptionChoice::onTap<OptionButtonItem>(*this, event, [](const QString& letter) { return letter; });
}

void QuestionType1005::checkAnswer() {
    OptionChoice::markAnswer([this](const QString& letter) { return badge(letter); },
                             static_cast<int>(_data->distracters.size()), _data->answer, _data->userAnswer);
    // Ends the taps once the marks stand, so that no later choice paints over them.
    removeAllEvents();
}

void QuestionType1005::restoreAnswer() {
    OptionChoice::restore(*this, badge(_data->userAnswer));
}

void QuestionType1005::dispose() {
    // Both are plain pointers to display objects and own nothing, so they are dropped before the
    // base class disposes of the page.
    _previewTxt = nullptr;
    _questionImage = nullptr;
    QuestionTypeCommon::dispose();
}

}  // namespace app
