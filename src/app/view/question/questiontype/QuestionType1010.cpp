#include "view/question/questiontype/QuestionType1010.h"

#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include "data/QuestionData.h"
#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/element/AnswerSprite.h"
#include "view/question/questiontype/element/OptionSquareButtonTFItem.h"

namespace app {

namespace {
constexpr double kLeft = 10;
constexpr double kTop = 20;
// Neighbouring cells overlap by their 2-unit borders into single grid lines.
constexpr double kRowStep = QuestionType1010::BLOCK_HEIGHT - 2;
constexpr int kHeaderSize = 30;
constexpr int kTickSize = 48;
constexpr double kPictureHeight = 86;
constexpr double kAnswerGap = 60;
constexpr double kAnswerGridTop = 40;

QString cellText(int row, int column) {
    return QString::number(row) + '_' + QString::number(column);
}
}  // namespace

QuestionType1010::QuestionType1010(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeCommon(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

OptionSquareButtonItem* QuestionType1010::cell(int row, int column) const {
    if (!_container) return nullptr;
    return dynamic_cast<OptionSquareButtonItem*>(_container->childByName(
        OPTIONBUTTON_PRE + QString::number(_data->questionId) + '_' + cellText(row, column)));
}

void QuestionType1010::onFirstAddedToStage() {
    QuestionTypeCommon::onFirstAddedToStage();
    hangArray = _data->question.split('|');
    lieArray = _data->distracters;
    blockWidth = (UiManager::WIDTH - 20) / (static_cast<int>(lieArray.size()) + 1);
    addHeaders(_container, 0);

    const QString id = QString::number(_data->questionId);
    for (int r = 0; r < hangArray.size(); ++r) {
        for (int c = 0; c < lieArray.size(); ++c) {
            AnswerArray.append(QString());
            auto* tick = _container->addChild(
                new OptionSquareButtonTFItem(blockWidth, BLOCK_HEIGHT, EnumOptionButtonType::TABLE_UNSELECTED,
                                             QStringLiteral("√"), kTickSize));
            tick->setName(OPTIONBUTTON_PRE + id + '_' + cellText(r, c));
            tick->setPosition((c + 1) * (blockWidth - 2) + kLeft, (r + 1) * kRowStep + kTop);
            addImageTouch(tick);
        }
    }
    getAnswerTable();
    answerSprite->setY((hangArray.size() + 1) * kRowStep + kAnswerGap);
    restoreAnswer();
}

void QuestionType1010::addHeaders(platform::DisplayObject* container, double top) {
    // The page names its header pictures; the block's copies stay unnamed.
    const bool named = container == _container;
    auto header = [&](const QString& label, double x, double y, double pictureX, const QString& name) {
        auto* each = container->addChild(new OptionSquareButtonItem(
            blockWidth, BLOCK_HEIGHT, EnumOptionButtonType::UNSELECTED, label, kHeaderSize));
        each->setPosition(x, y);
        each->setTouchable(false);
        if (QuestionManager::hasImage(label))
            loadImage(label, 0, pictureX, y + 2, -1, kPictureHeight, named ? name : QString(), false,
                      container);
    };
    header(QString(), kLeft, top + kTop, 0, QString());
    for (int r = 0; r < hangArray.size(); ++r)
        header(hangArray.at(r), kLeft, top + (r + 1) * kRowStep + kTop, kLeft + 10,
               QStringLiteral("hangImage_%1").arg(r));
    for (int c = 0; c < lieArray.size(); ++c) {
        const double x = (c + 1) * (blockWidth - 2) + kLeft;
        header(lieArray.at(c), x, top + kTop, x + 10, QStringLiteral("lieImage_%1").arg(c));
    }
}

void QuestionType1010::getAnswerTable() {
    answerSprite = _container->addChild(new AnswerSprite());
    addHeaders(answerSprite, kAnswerGridTop);

    const QStringList key = _data->answer.split('|');
    for (int r = 0; r < hangArray.size(); ++r) {
        for (int c = 0; c < lieArray.size(); ++c) {
            const bool right = key.contains(cellText(r, c));
            auto* each = answerSprite->addChild(new OptionSquareButtonTFItem(
                blockWidth, BLOCK_HEIGHT,
                right ? EnumOptionButtonType::TABLE_SELECTED : EnumOptionButtonType::TABLE_UNSELECTED,
                right ? QStringLiteral("√") : QString(), kTickSize));
            each->setPosition((c + 1) * (blockWidth - 2) + kLeft, (r + 1) * kRowStep + kTop + kAnswerGridTop);
            each->setTouchable(false);
        }
    }
}

void QuestionType1010::onImageTouchHandler(platform::TouchEvent& event) {
    platform::DisplayObject* tapped = event.currentTarget();
    if (!isTap(tapped, event) || QuestionManager::isForbidChangeAnswer) return;
    // "optionButton_<id>_<row>_<column>"
    const QStringList parts = tapped->name().split('_');
    if (parts.size() < 4) return;
    const int row = parts.at(2).toInt();
    const int column = parts.at(3).toInt();
    auto* tick = dynamic_cast<OptionSquareButtonItem*>(tapped);
    const int entry = row * static_cast<int>(lieArray.size()) + column;
    if (!tick || entry < 0 || entry >= AnswerArray.size()) return;
    if (tick->buttonStatus == EnumOptionButtonType::TABLE_UNSELECTED) {
        tick->showOptionButton(EnumOptionButtonType::TABLE_SELECTED);
        AnswerArray[entry] = cellText(row, column);
    } else {
        tick->showOptionButton(EnumOptionButtonType::TABLE_UNSELECTED);
        AnswerArray[entry].clear();
    }
    storeAnswer();
}

void QuestionType1010::storeAnswer() {
    _data->userAnswer =
        QuestionManager::convertArraryToString(QuestionManager::removeEnmptyFromArrary(AnswerArray));
    QuestionData::updateQuestionUserAnswer(_data->questionTypeId, _data->questionId, _data->userAnswer);
}

void QuestionType1010::checkAnswer() {
    if (answerSprite) answerSprite->setVisible(true);
    removeAllEvents();
}

void QuestionType1010::restoreAnswer() {
    if (!QuestionManager::isContinueDoingTest) return;
    const QStringList saved = _data->userAnswer.split('|');
    for (int r = 0; r < hangArray.size(); ++r) {
        for (int c = 0; c < lieArray.size(); ++c) {
            if (!saved.contains(cellText(r, c))) continue;
            if (OptionSquareButtonItem* tick = cell(r, c))
                tick->showOptionButton(EnumOptionButtonType::TABLE_SELECTED);
            AnswerArray[r * static_cast<int>(lieArray.size()) + c] = cellText(r, c);
        }
    }
    showLastFinishDetail();
}

void QuestionType1010::redoQuestion() {
    for (int r = 0; r < hangArray.size(); ++r)
        for (int c = 0; c < lieArray.size(); ++c)
            if (OptionSquareButtonItem* tick = cell(r, c))
                tick->showOptionButton(EnumOptionButtonType::TABLE_UNSELECTED);
    for (QString& entry : AnswerArray) entry.clear();
}

void QuestionType1010::dispose() {
    AnswerArray.clear();
    answerSprite = nullptr;
    QuestionTypeCommon::dispose();
}

}  // namespace app
