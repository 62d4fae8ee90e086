#include "view/question/questiontype/QuestionType1001.h"

#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include "event/QuestionEvent.h"
#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "model/question/Params.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/QuestionBg.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionChoice.h"

namespace app {

namespace {
constexpr double kQuestionWrap = 510;

double bottomOf(const platform::DisplayObject* object) {
    return object->y() + object->height();
}
}  // namespace

QuestionType1001::QuestionType1001(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeExtend(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

QString QuestionType1001::letter(int option) const {
    return QuestionManager::NumtoLetter(option + 1);
}

OptionButtonItem* QuestionType1001::badge(const QString& letter) const {
    if (!_container || letter.isEmpty()) return nullptr;
    return dynamic_cast<OptionButtonItem*>(
        _container->childByName(OPTIONBUTTON_PRE + QString::number(_data->questionId) + '_' + letter));
}

void QuestionType1001::onFirstAddedToStage() {
    _bg = addChild(new QuestionBg(QuestionManager::containerHeightWithOutBottomBar));
    auto area = std::make_unique<platform::ScrollContainer>(560, _bg->height() - 60);
    area->setY(50);
    area->setHorizontalScrollEnabled(false);
    _container = addChild(std::move(area));
    if (auto progress = makeSectionProgress()) _container->addChild(std::move(progress));

    auto question = UiManager::getTextField(pageHtml(_data->question), 45, 20, kQuestionWrap, 0, {}, {},
                                            false, true, true);
    question->setTouchable(false);
    platform::TextField* questionTxt = _container->addChild(std::move(question));
    const double firstTop = bottomOf(questionTxt) + 30;

    if (auto* last = addLetteredOptions(firstTop, _imageWidth)) _previewTxt = last;
    restoreAnswer();
}

void QuestionType1001::onImageTouchHandler(platform::TouchEvent& event) {
    platform::DisplayObject* element = event.currentTarget();
    if (!isTap(element, event)) return;
    const QString name = element->name();
    if (!name.contains(OPTIONBUTTON_PRE) && !name.contains(OPTIONIMAGE_PRE) && !name.contains(OPTIONTXT_PRE))
        return;
    const QStringList parts = name.split('_');
    if (parts.size() < 3) return;
    const QString chosen = parts.at(2);
    for (int i = 0; i < _container->numChildren(); ++i) {
        auto* each = dynamic_cast<OptionButtonItem*>(_container->childAt(i));
        if (!each) continue;
        each->showOptionButton(each->name().section('_', 2) == chosen ? EnumOptionButtonType::SELECTED
                                                                      : EnumOptionButtonType::UNSELECTED);
    }
    Params params;
    params.currentQuestionIndex = _currentQuestionIndex;
    params.questionId = parts.at(1).toInt();
    params.userAnswer = chosen;
    params.typeIdx = _typeIdx;
    params.idx = _idx;
    _messager->dispatchEvent(
        QuestionEvent(QuestionEvent::QEUSTIONTYPE_1001_CLICK, QVariant::fromValue(params)));
}

void QuestionType1001::checkAnswer() {
    OptionChoice::markAnswer([this](const QString& letter) { return badge(letter); },
                             static_cast<int>(_data->distracters.size()), _data->answer, _data->userAnswer);
    removeAllEvents();
}

void QuestionType1001::restoreAnswer() {
    if (!QuestionManager::isContinueDoingTest) return;
    if (OptionButtonItem* chosen = badge(_data->userAnswer))
        chosen->showOptionButton(EnumOptionButtonType::SELECTED);
    showLastFinishDetail();
}

void QuestionType1001::dispose() {
    _previewTxt = nullptr;
    QuestionTypeExtend::dispose();
}

}  // namespace app
