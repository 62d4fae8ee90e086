#include "view/question/questiontype/QuestionType1009.h"

#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include "data/QuestionData.h"
#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/element/AnswerSprite.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

namespace app {

namespace {
constexpr double kPictureSide = 210;
constexpr double kPairStep = 230;
constexpr double kTop = 10;
constexpr double kLeftX = 40;
constexpr double kRightX = 390;
constexpr double kLineStartX = kLeftX + kPictureSide;
constexpr double kLineMiddle = kPictureSide / 2;
// The chosen picture's frame: a ring this wide about it, plain to see at arm's length.
constexpr int kFrameBorder = 8;
constexpr double kFrameSide = kPictureSide + 2 * kFrameBorder;
constexpr double kLineThickness = 5;
// The reference block lies this far below the last pair, and its pairs this far below its top.
constexpr double kAnswerGap = 60;
constexpr double kAnswerPairsTop = 40;
}  // namespace

QuestionType1009::QuestionType1009(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeCommon(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

platform::DisplayObject* QuestionType1009::line(int left) const {
    if (!_container) return nullptr;
    return _container->childByName(DRAWLINE_PRE + QString::number(_data->questionId) + '_' +
                                   QString::number(left));
}

OptionSquareButtonItem* QuestionType1009::selectionFrame(int left) const {
    if (!_container) return nullptr;
    return dynamic_cast<OptionSquareButtonItem*>(_container->childByName(
        IMAGEBORDER_PRE + QString::number(_data->questionId) + '_' + QString::number(left)));
}

void QuestionType1009::onFirstAddedToStage() {
    QuestionTypeCommon::onFirstAddedToStage();
    const QString id = QString::number(_data->questionId);
    const QStringList lefts = _data->question.split('|');
    const QStringList rights = _data->image.split('|');
    for (int i = 0; i < lefts.size(); ++i) {
        AnswerArray.append(QString());
        const double top = i * kPairStep + kTop;
        // Beneath the picture, so only its border shows about the picture's edges.
        auto* frame = new OptionSquareButtonItem(kFrameSide, kFrameSide, EnumOptionButtonType::UNSELECTED, QString());
        frame->_borderWidth = kFrameBorder;
        _container->addChild(frame);
        frame->setName(IMAGEBORDER_PRE + id + '_' + QString::number(i));
        frame->setPosition(kLeftX - kFrameBorder, top - kFrameBorder);
        frame->setVisible(false);
        loadImage(lefts.at(i), i, kLeftX, top, kPictureSide, kPictureSide,
                  LEFT_OPTIONIMAGE_PRE + id + '_' + QString::number(i), true);
    }
    for (int i = 0; i < lefts.size() && i < rights.size(); ++i)
        loadImage(rights.at(i), i, kRightX, i * kPairStep + kTop, kPictureSide, kPictureSide,
                  RIGHT_OPTIONIMAGE_PRE + id + '_' + QuestionManager::NumtoLetter(i + 1), true);
    getAnswerTable();
    answerSprite->setY(pairCount() * kPairStep + kAnswerGap);
    restoreAnswer();
}

void QuestionType1009::getAnswerTable() {
    answerSprite = _container->addChild(new AnswerSprite());

    const QStringList lefts = _data->question.split('|');
    const QStringList rights = _data->image.split('|');
    const QStringList key = _data->answer.split('|');
    for (int i = 0; i < lefts.size(); ++i) {
        const double top = i * kPairStep + kAnswerPairsTop + kTop;
        loadImage(lefts.at(i), i, kLeftX, top, kPictureSide, kPictureSide, QString(), false, answerSprite);
        if (i < rights.size())
            loadImage(rights.at(i), i, kRightX, top, kPictureSide, kPictureSide, QString(), false,
                      answerSprite);
    }
    for (int i = 0; i < lefts.size() && i < key.size(); ++i) {
        const int k = QuestionManager::LettertoNum(key.at(i));
        if (k < 1 || k > lefts.size()) continue;
        auto right = drawLine(kLineStartX, i * kPairStep + kAnswerPairsTop + kTop + kLineMiddle, kRightX,
                              (k - 1) * kPairStep + kAnswerPairsTop + kTop + kLineMiddle,
                              static_cast<int>(UiManager::DARKBLUE), kLineThickness);
        right->setTouchable(false);
        answerSprite->addChild(std::move(right));
    }
}

// Every phase of a touch acts, so a picture is chosen the moment a finger lands on it.
void QuestionType1009::onImageTouchHandler(platform::TouchEvent& event) {
    if (QuestionManager::isForbidChangeAnswer) return;
    const QString name = event.currentTarget()->name();
    const QStringList parts = name.split('_');
    if (parts.size() < 3) return;
    if (name.startsWith(LEFT_OPTIONIMAGE_PRE)) {
        bool ok = false;
        const int left = parts.at(2).toInt(&ok);
        if (ok) selectLeft(left);
    } else if (name.startsWith(RIGHT_OPTIONIMAGE_PRE) && _currentClickImageId >= 0) {
        match(_currentClickImageId, parts.at(2));
    }
}

void QuestionType1009::selectLeft(int left) {
    if (left < 0 || left >= pairCount()) return;
    _currentClickImageId = left;
    for (int i = 0; i < pairCount(); ++i)
        if (OptionSquareButtonItem* frame = selectionFrame(i)) frame->setVisible(i == left);
}

void QuestionType1009::match(int left, const QString& letter) {
    drawMatch(left, letter);
    if (OptionSquareButtonItem* frame = selectionFrame(left)) frame->setVisible(false);
    AnswerArray[left] = letter;
    _data->userAnswer = QuestionManager::convertArraryToString(AnswerArray);
    QuestionData::updateQuestionUserAnswer(_data->questionTypeId, _data->questionId, _data->userAnswer);
    _currentClickImageId = -1;
}

void QuestionType1009::drawMatch(int left, const QString& letter) {
    removeLine(left);
    const int k = QuestionManager::LettertoNum(letter);
    if (k < 1 || k > pairCount()) return;
    auto drawn = drawLine(kLineStartX, left * kPairStep + kTop + kLineMiddle, kRightX,
                          (k - 1) * kPairStep + kTop + kLineMiddle, 0, kLineThickness);
    drawn->setName(DRAWLINE_PRE + QString::number(_data->questionId) + '_' + QString::number(left));
    drawn->setTouchable(false);
    _container->addChild(std::move(drawn));
}

void QuestionType1009::removeLine(int left) {
    if (platform::DisplayObject* old = line(left)) _container->removeChild(old);
}

void QuestionType1009::checkAnswer() {
    if (answerSprite) answerSprite->setVisible(true);
    removeAllEvents();
}

void QuestionType1009::restoreAnswer() {
    if (!QuestionManager::isContinueDoingTest) return;
    const QStringList saved = _data->userAnswer.split('|');
    for (int i = 0; i < saved.size() && i < pairCount(); ++i) {
        if (saved.at(i).isEmpty()) continue;
        drawMatch(i, saved.at(i));
        AnswerArray[i] = saved.at(i);
    }
    showLastFinishDetail();
}

void QuestionType1009::redoQuestion() {
    for (int i = 0; i < pairCount(); ++i) {
        removeLine(i);
        AnswerArray[i].clear();
    }
}

void QuestionType1009::dispose() {
    AnswerArray.clear();
    answerSprite = nullptr;
    QuestionTypeCommon::dispose();
}

}  // namespace app
