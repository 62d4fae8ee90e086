#include "view/question/QuestionTypeCommon.h"

#include "platform/ui/ScrollContainer.h"

#include "manager/QuestionManager.h"
#include "manager/UiManager.h"

namespace app {

QuestionTypeCommon::QuestionTypeCommon(QList<QuestionGroup> sections, int typeIdx, int idx,
                                       int currentQuestionIndex)
    : QuestionTypeExtend(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

void QuestionTypeCommon::onFirstAddedToStage() {
    auto area = std::make_unique<platform::ScrollContainer>(UiManager::WIDTH,
                                                            QuestionManager::containerHeightWithBottomBar);
    area->setHorizontalScrollEnabled(false);
    _container = addChild(std::move(area));
}

void QuestionTypeCommon::dispose() {
    QuestionTypeExtend::dispose();
}

}  // namespace app
