/*
 * Lays out one row per picture and keeps the picked numbers in AnswerArray, one slot per row. A
 * button's name carries its row and number: the tap handler reads them back from it, and
 * numberButton builds the same name to find the button. A pick repaints its row and writes all
 * slots to the question's answer as one text. The option list serves twice: its length is the
 * number of buttons in a row, and its entry r is the right number of row r.
 */
#include "view/question/questiontype/QuestionType1004.h"

#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include "data/QuestionData.h"
#include "manager/QuestionManager.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

namespace app {

namespace {
constexpr double kPictureX = 20;
constexpr double kPictureSide = 150;
// The picture side of 150 plus 20 between rows.
constexpr double kRowStep = 170;
constexpr double kRowTop = 10;
// The picture's right edge at 170 plus a gap of 20.
constexpr double kButtonsX = 190;
constexpr double kButtonGap = 20;
constexpr int kLabelSize = 48;
}  // namespace

QuestionType1004::QuestionType1004(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeCommon(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

OptionSquareButtonItem* QuestionType1004::numberButton(int row, int number) const {
    if (!_container) return nullptr;
    return dynamic_cast<OptionSquareButtonItem*>(
        _container->childByName(OPTIONBUTTON_PRE + QString::number(_data->questionId) + '_' +
                                OPTIONBUTTON_SUB_PRE + QString::number(row) + '_' + QString::number(number)));
}

void QuestionType1004::onFirstAddedToStage() {
    QuestionTypeCommon::onFirstAddedToStage();
    const int count = numberCount();
    // Three numbers give 450 / 3 - 20 = 130, so the row ends at 190 + 3 * 130 + 2 * 20 = 620. Four
    // give 92.5, cut to 92. The test for 0 avoids a division by zero.
    _buttonSide = count > 0 ? static_cast<int>(450.0 / count - 20) : 0;
    const QString id = QString::number(_data->questionId);
    const QStringList pictures = _data->question.split('|');
    for (int r = 0; r < pictures.size(); ++r) {
        AnswerArray.append(QString());
        const double top = r * kRowStep + kRowTop;
        loadImage(pictures.at(r), r, kPictureX, top, kPictureSide, kPictureSide,
                  OPTIONIMAGE_PRE + id + '_' + QString::number(r), false);
        for (int k = 1; k <= count; ++k) {
            auto* button = _container->addChild(new OptionSquareButtonItem(
                _buttonSide, _buttonSide, EnumOptionButtonType::UNSELECTED, QString::number(k), kLabelSize));
            // Row from 0, number from 1. The format must stay the same here, in numberButton and
            // in the split in onImageTouchHandler.
            button->setName(OPTIONBUTTON_PRE + id + '_' + OPTIONBUTTON_SUB_PRE + QString::number(r) + '_' +
                            QString::number(k));
            // Centred on the picture's height: a side of 130 starts 10 below the row's top, and
            // number 2 then stands at x 190 + 150 = 340.
            button->setPosition(kButtonsX + (k - 1) * (_buttonSide + kButtonGap),
                                top + (kPictureSide - _buttonSide) / 2);
            addImageTouch(button);
        }
    }
    // Comes last, since it needs both the slots and the buttons of the rows.
    restoreAnswer();
}

void QuestionType1004::onImageTouchHandler(platform::TouchEvent& event) {
    platform::DisplayObject* tapped = event.currentTarget();
    if (!isTap(tapped, event) || QuestionManager::isForbidChangeAnswer) return;
    // "optionButton_<id>_optionButtonsub_<row>_<number>"
    const QStringList parts = tapped->name().split('_');
    if (parts.size() < 5) return;
    // A failed toInt returns 0, which is also the first row, so the flags tell the two apart.
    bool rowOk = false;
    bool numberOk = false;
    const int row = parts.at(3).toInt(&rowOk);
    const int number = parts.at(4).toInt(&numberOk);
    if (rowOk && numberOk) pick(row, number);
}

// Repaints the whole row, so a new number replaces the row's earlier one. Other rows are not
// looked at, so two pictures may hold the same number.
void QuestionType1004::pick(int row, int number) {
    if (row < 0 || row >= AnswerArray.size()) return;
    for (int k = 1; k <= numberCount(); ++k)
        if (OptionSquareButtonItem* each = numberButton(row, k))
            each->showOptionButton(k == number ? EnumOptionButtonType::SELECTED
                                               : EnumOptionButtonType::UNSELECTED);
    AnswerArray[row] = QString::number(number);
    // The empty slots are passed on too, because restoreAnswer takes the row from a piece's
    // position.
    _data->userAnswer = QuestionManager::convertArraryToString(AnswerArray);
    QuestionData::updateQuestionUserAnswer(_data->questionTypeId, _data->questionId, _data->userAnswer);
}

void QuestionType1004::checkAnswer() {
    const int count = numberCount();
    for (int r = 0; r < count; ++r) {
        const QString right = QuestionManager::trim(_data->distracters.at(r));
        for (int k = 1; k <= count; ++k)
            if (OptionSquareButtonItem* each = numberButton(r, k))
                each->showOptionButton(QString::number(k) == right ? EnumOptionButtonType::CORRECT
                                                                   : EnumOptionButtonType::UNSELECTED);
    }
    // Runs after the green pass, which resets each button. If row 0 has the right number 2 and the
    // pick 3, then 2 is green, 3 red and 1 plain. Rows without a pick and rows picked right are
    // skipped.
    for (int r = 0; r < AnswerArray.size(); ++r) {
        const QString& picked = AnswerArray.at(r);
        if (picked.isEmpty() || picked == QuestionManager::trim(_data->distracters.value(r))) continue;
        if (OptionSquareButtonItem* wrong = numberButton(r, picked.toInt()))
            wrong->showOptionButton(EnumOptionButtonType::WRONG);
    }
    removeAllEvents();
}

void QuestionType1004::restoreAnswer() {
    if (!QuestionManager::isContinueDoingTest) return;
    if (!_data->userAnswer.isEmpty()) {
        const QStringList saved = _data->userAnswer.split('|');
        // Stops at the shortest of the three lists, so a saved text with too few or too many
        // pieces stays in range. "2||1" restores rows 0 and 2 and leaves row 1 open.
        for (int r = 0; r < numberCount() && r < saved.size() && r < AnswerArray.size(); ++r) {
            const QString& part = saved.at(r);
            if (part.isEmpty()) continue;
            if (OptionSquareButtonItem* chosen = numberButton(r, part.toInt()))
                chosen->showOptionButton(EnumOptionButtonType::SELECTED);
            // Without this, the next pick would store the restored rows as empty, as it writes the
            // answer from the slots.
            AnswerArray[r] = part;
        }
    }
    showLastFinishDetail();
}

void QuestionType1004::redoQuestion() {
    for (int r = 0; r < AnswerArray.size(); ++r) {
        for (int k = 1; k <= numberCount(); ++k)
            if (OptionSquareButtonItem* each = numberButton(r, k))
                each->showOptionButton(EnumOptionButtonType::UNSELECTED);
        // Empties the text but keeps the slot, since pick refuses a row past the end of
        // AnswerArray.
        AnswerArray[r].clear();
    }
}

void QuestionType1004::dispose() {
    AnswerArray.clear();
    QuestionTypeCommon::dispose();
}

}  // namespace app
