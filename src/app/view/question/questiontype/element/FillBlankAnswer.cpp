/*
 * Builds a block for typing one answer, hands on what was typed and later shows it beside the
 * right answer. Its parts do not exist until the block is first added to the stage; from then on
 * the input's change and focus events and the soft keyboard drive it, and the question is looked
 * up afresh in QuestionManager::list when needed. Judging compares the saved answer, not the text
 * in the input, so the focus-out event has to be handled first. The keyboard lift moves display
 * parts outside the block, which is why dispose puts them back.
 */
#include "view/question/questiontype/element/FillBlankAnswer.h"

#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextArea.h"

#include "event/QuestionEvent.h"
#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "model/question/Params.h"
#include "view/QuestionScreen.h"
#include "view/question/Enum/EnumQuestionType.h"

namespace app {

namespace {
constexpr double kInputX = 55;
constexpr double kLineGap = 10;
constexpr double kAnswerSize = 30;
constexpr double kAnswerLeading = 10;
constexpr double kCorrectX = 130;
constexpr double kTextAnswerHeight = 150;
constexpr double kUnderlineRaise = 6;  // the underscore just under the typed line
// Typed line breaks and markup brackets never reach the answer.
const QString kRefused = QStringLiteral("\n\r<>");

double bottomOf(const platform::DisplayObject* object) {
    return object->y() + object->height();
}

// Width 0 with wrapping off lets the line take its natural length.
std::unique_ptr<platform::TextField> plainText(const QString& text, double x, double y, double size) {
    auto field = UiManager::getTextField(text, x, y, 0, 0, UiManager::BLACK, size);
    field->setWordWrap(false);
    field->setTouchable(false);
    return field;
}
}  // namespace

FillBlankAnswer::FillBlankAnswer(int number, int questionId, bool pictureMode)
    : _number(number),
      _questionId(questionId),
      _pictureMode(pictureMode),
      _lift(pictureMode ? PICTURE_LIFT : TEXT_LIFT) {}

// The listener captures this, so it must not outlive the block. After dispose the id is 0 and
// nothing is removed twice.
FillBlankAnswer::~FillBlankAnswer() {
    if (_keyboardListener) platform::Device::instance().removeSoftKeyboardListener(_keyboardListener);
}

// The number counts from 1 and the list from 0: number 3 reads entry 2, while number 0 gives index
// -1 and so nullptr.
Question* FillBlankAnswer::question() const {
    const int index = _number - 1;
    if (index < 0 || index >= QuestionManager::list.size()) return nullptr;
    return QuestionManager::list.at(index).get();
}

// Places the parts from top to bottom, each measured from the one before, so a part's text and
// format must be set before the next is positioned. Picture mode has no question text and starts
// at 0.
void FillBlankAnswer::onFirstAddedToStage() {
    const double width = blockWidth();
    const Question* asked = question();
    double top = 0;
    if (!_pictureMode) {
        auto text = UiManager::getTextField(pageHtml(asked ? asked->question : QString()), 0, 0, width, 0, {},
                                            {}, false, true, true);
        text->setTouchable(false);
        _displayTxt = addChild(std::move(text));
        top = bottomOf(_displayTxt) + 20;
    }
    platform::TextField* label =
        addChild(plainText(QStringLiteral("答题"), 0, top, UiManager::FONT_SIZE_BIG));

    auto input = std::make_unique<platform::TextArea>(width - kInputX, _pictureMode ? 50 : 150);
    platform::TextFormat format;
    format.font = UiManager::font;
    format.size = kAnswerSize;
    format.leading = kAnswerLeading;
    format.color = UiManager::BLACK;
    input->setFormat(format);
    input->setRefusedCharacters(kRefused);
    // The id must be the second part of the name between underscores; onAnswerFocusOut reads it
    // back from there.
    input->setName(TEXTINPUTTXT_PRE + QString::number(_questionId));
    const double answerTop = bottomOf(label) + kLineGap;
    input->setPosition(kInputX, answerTop);
    // Read after setFormat, since the line height depends on the font size and leading just given.
    const double step = input->lineHeight();

    auto number = UiManager::getTextField(
        QStringLiteral(
            "<span class='fontname'><span class='defaultBlue'><span class='fontSizeNormal'>%1.</span>"
            "</span></span>")
            .arg(_number),
        0, answerTop, 0, 0, {}, {}, false, true, true);
    number->setTouchable(false);
    addChild(std::move(number));

    // The underlines span the block under the number and the input, one per line of the input.
    const int lines = _pictureMode ? 1 : 3;
    QStringList rows;
    for (int i = 0; i < lines; ++i) rows.append(QString(_pictureMode ? 31 : 29, '_'));
    auto underlines = plainText(rows.first(), 0, 0, UiManager::FONT_SIZE_BIG);
    // Measured while the field holds a single row; the leading then makes up the difference to the
    // input's line height, so both advance by the same step.
    const double rowHeight = underlines->textHeight();
    platform::TextFormat lineFormat = underlines->format();
    lineFormat.leading = step - rowHeight;
    underlines->setFormat(lineFormat);
    underlines->setText(rows.join('\n'));
    // Puts the bottom of row i, counted from 0, at answerTop + (i + 1) * step - 6. With a step of
    // 44 and rows 40 high, the field starts at answerTop - 2 and its first row ends at answerTop +
    // 38.
    underlines->setPosition(0, answerTop + step - rowHeight - kUnderlineRaise);
    platform::TextField* underlined = addChild(std::move(underlines));
    // Added after the underlines so that the typed text lies over them.
    _answer1Txt = addChild(std::move(input));
    _answer1Txt->onChange([this](platform::TextArea&) { onAnswerChange(); });
    _answer1Txt->onFocusOut([this](platform::TextArea&) { onAnswerFocusOut(); });

    const double correctTop = std::max(bottomOf(underlined), bottomOf(_answer1Txt)) + kLineGap;
    _correctLabel =
        addChild(plainText(QStringLiteral("正确答案:"), 0, correctTop, UiManager::FONT_SIZE_NORMAL));
    _correctLabel->setVisible(false);
    // Picture mode sets the answer beside its label, 580 - 135 = 445 wide; text mode sets it below
    // the label over the full 540.
    auto correct = _pictureMode ? UiManager::getTextField({}, kCorrectX, correctTop, width - 135, 0,
                                                          UiManager::BLACK, kAnswerSize)
                                : UiManager::getTextField({}, 0, bottomOf(_correctLabel) + kLineGap, width,
                                                          kTextAnswerHeight, UiManager::BLACK, kAnswerSize);
    correct->setTouchable(false);
    _answer2Txt = addChild(std::move(correct));
    _answer2Txt->setVisible(false);

    // Where the player's strip, top bar and header stand now is where the lift returns them.
    platform::DisplayObject* strip = QuestionScreen::_container.get();
    platform::DisplayObject* player = strip ? strip->parent() : nullptr;
    _liftedParts = {strip, player ? player->childByName("screen_topNavBar") : nullptr,
                    player ? player->childByName("screen_header") : nullptr};
    for (std::size_t i = 0; i < _liftedParts.size(); ++i)
        if (auto* part = _liftedParts[i].get()) _liftedFrom[i] = part->y();
    _keyboardListener =
        platform::Device::instance().addSoftKeyboardListener([this](bool shown) { onSoftKeyboard(shown); });
}

// Acts only while changes are forbidden. The comparison before setText also ends the matter if
// setting the text reports another change, as both texts are then equal.
void FillBlankAnswer::onAnswerChange() {
    if (!QuestionManager::isForbidChangeAnswer) return;
    const Question* asked = question();
    const QString saved = asked ? asked->userAnswer : QString();
    if (_answer1Txt->text() != saved) _answer1Txt->setText(saved);
}

// Sends the text as it stands, empty or unchanged included, with the question's place counted from
// 0.
void FillBlankAnswer::onAnswerFocusOut() {
    Params params;
    params.currentQuestionIndex = _number - 1;
    params.questionId = _answer1Txt->name().section('_', 1, 1).toInt();
    params.userAnswer = _answer1Txt->text();
    _messager->dispatchEvent(
        QuestionEvent(QuestionEvent::QEUSTIONTYPE_1002_FOCUS_OUT, QVariant::fromValue(params)));
}

// A report that repeats the current state is ignored. Hiding needs no focus, so a block that
// lifted the parts still lowers them after its input has lost it.
void FillBlankAnswer::onSoftKeyboard(bool shown) {
    // The keyboard belongs to the input that holds the focus; other blocks stay where they are.
    if (shown == _lifted || (shown && !(_answer1Txt && _answer1Txt->hasFocus()))) return;
    _lifted = shown;
    // Both positions come from the stored y, not from the current one, so repeated lifts cannot
    // drift: in text mode a part at 500 goes to 300 and back to 500.
    for (std::size_t i = 0; i < _liftedParts.size(); ++i)
        if (auto* part = _liftedParts[i].get()) part->setY(shown ? _liftedFrom[i] - _lift : _liftedFrom[i]);
}

// Does nothing before the block is built, after dispose, or when the number lies outside the list.
void FillBlankAnswer::checkAnswer() {
    const Question* asked = question();
    if (!_answer1Txt || !asked) return;
    _correctLabel->setVisible(true);
    // Only the displayed text goes through replaceAnswer, under the question's own type; the
    // comparison below takes the stored answer and the rules of type 1002.
    _answer2Txt->setText(QuestionManager::replaceAnswer(asked->questionTypeId, asked->answer));
    _answer2Txt->setVisible(true);
    platform::TextFormat format = _answer1Txt->format();
    format.color =
        QuestionManager::compareAnswer(EnumQuestionType::QUESTIONTYPE_1002, asked->userAnswer, asked->answer)
            ? UiManager::DEEPGREEN
            : UiManager::DEEPRED;
    _answer1Txt->setFormat(format);
}

void FillBlankAnswer::restoreAnswer() {
    if (!QuestionManager::isContinueDoingTest) return;
    if (const Question* asked = question(); asked && _answer1Txt) _answer1Txt->setText(asked->userAnswer);
    showLastFinishDetail();
}

// The listener goes first, so no keyboard report can reach a block being taken down. Lowering the
// parts reads only the weak references, and the cleared pointers make a later checkAnswer return
// early.
void FillBlankAnswer::dispose() {
    if (_keyboardListener) platform::Device::instance().removeSoftKeyboardListener(_keyboardListener);
    _keyboardListener = 0;
    if (_lifted) onSoftKeyboard(false);
    _answer1Txt = nullptr;
    _answer2Txt = nullptr;
    _correctLabel = nullptr;
    QuestionTypeExtend::dispose();
}

}  // namespace app
