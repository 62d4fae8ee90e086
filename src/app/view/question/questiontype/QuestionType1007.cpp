#include "view/question/questiontype/QuestionType1007.h"

#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/QuestionBg.h"
#include "view/question/questiontype/element/OptionChoice.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

namespace app {

namespace {
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 60;
constexpr int kLabelSize = 48;
constexpr int kPerRow = 6;
constexpr double kPromptWrap = 540;  // the card (600 at x 20) less its 30-unit margins
}  // namespace

QuestionType1007::QuestionType1007(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeCommon(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

QStringList QuestionType1007::drawLetters(const QString& answer) {
    const int right = QuestionManager::LettertoNum(answer);
    // Only a Latin right letter can be asked for; any other right answer takes one draw as it falls.
    const bool latin = right >= 1 && right <= 26;
    QList<int> kept;
    do {
        kept = QuestionManager::getRandom(1, 26).mid(0, LETTER_COUNT);
    } while (latin && (!kept.contains(right) || kept.first() == right));
    const bool upper = answer == answer.toUpper();
    QStringList letters;
    for (int n : kept) {
        const QString letter = QuestionManager::NumtoLetter(n);
        letters.append(upper ? letter : letter.toLower());
    }
    return letters;
}

OptionSquareButtonItem* QuestionType1007::button(const QString& place) const {
    return OptionChoice::button<OptionSquareButtonItem>(_container, _data->questionId, place);
}

void QuestionType1007::onFirstAddedToStage() {
    QuestionTypeCommon::onFirstAddedToStage();
    const double height = QuestionManager::containerHeightWithBottomBar;
    _bg = addChildAt(new QuestionBg(height - 160), 0);  // below the scroll area

    auto prompt = UiManager::getTextField(pageHtml(_data->question, QStringLiteral("fontSizeMax")), 0, 100,
                                          kPromptWrap, 0, {}, {}, false, true, true);
    prompt->setTouchable(false);
    prompt->setX((UiManager::WIDTH - prompt->textWidth()) / 2);
    _displayTxt = _container->addChild(std::move(prompt));

    // A saved answer carries the letters it was given; one without them gets a new draw and no place,
    // as its place would name a letter it never saw.
    const QStringList saved = _data->userAnswer.section('|', 1).split(',');
    const bool whole = _data->userAnswer.contains('|') && saved.size() == LETTER_COUNT;
    _distracters = whole ? saved : drawLetters(_data->answer);
    _savedPlace = whole ? _data->userAnswer.section('|', 0, 0) : QString();

    const QString id = QString::number(_data->questionId);
    for (int i = 0; i < _distracters.size(); ++i) {
        auto* each = _container->addChild(new OptionSquareButtonItem(
            kButtonWidth, kButtonHeight, EnumOptionButtonType::UNSELECTED, _distracters.at(i), kLabelSize));
        each->setName(OPTIONBUTTON_PRE + id + '_' + QuestionManager::NumtoLetter(i + 1));
        each->setPosition(20 + (i % kPerRow) * 100, height - (2 - i / kPerRow) * 80);
        addImageTouch(each);
    }
    restoreAnswer();
}

void QuestionType1007::onImageTouchHandler(platform::TouchEvent& event) {
    OptionChoice::onTap<OptionSquareButtonItem>(
        *this, event, [this](const QString& place) { return place + '|' + _distracters.join(','); });
}

void QuestionType1007::checkAnswer() {
    // Read as the scoring reads them: the shown letter and the key in upper case.
    const QString key = QuestionManager::trim(_data->answer).toUpper();
    for (int i = 0; i < _distracters.size(); ++i)
        if (auto* each = button(QuestionManager::NumtoLetter(i + 1)))
            each->showOptionButton(_distracters.at(i).toUpper() == key ? EnumOptionButtonType::CORRECT
                                                                       : EnumOptionButtonType::UNSELECTED);
    // The answer as it stands now, given on this page or restored; it names a place only among the
    // letters it was given.
    const QString answer = _data->userAnswer;
    const QString place = answer.section('|', 0, 0);
    const int chosen = QuestionManager::LettertoNum(place) - 1;
    if (answer.section('|', 1) == _distracters.join(',') && chosen >= 0 && chosen < _distracters.size() &&
        _distracters.at(chosen).toUpper() != key)
        if (auto* wrong = button(place)) wrong->showOptionButton(EnumOptionButtonType::WRONG);
    removeAllEvents();
}

void QuestionType1007::restoreAnswer() {
    if (!QuestionManager::isContinueDoingTest) return;
    if (auto* chosen = button(_savedPlace)) chosen->showOptionButton(EnumOptionButtonType::SELECTED);
    showLastFinishDetail();
}

void QuestionType1007::dispose() {
    _distracters.clear();
    QuestionTypeCommon::dispose();
}

}  // namespace app
