#include "view/question/QuestionTypeEmpty.h"

#include "manager/QuestionManager.h"
#include "view/question/QuestionBg.h"

namespace app {

void QuestionTypeEmpty::onFirstAddedToStage() {
    _bg = addChild(new QuestionBg(QuestionManager::containerHeightWithOutBottomBar));
}

}  // namespace app
