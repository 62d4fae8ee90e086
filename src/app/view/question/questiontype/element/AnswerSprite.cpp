/*
 * Starts invisible with the title as its only child, and the title takes no touches of its own.
 */
#include "view/question/questiontype/element/AnswerSprite.h"

#include "platform/display/TextField.h"

#include "manager/UiManager.h"

namespace app {

AnswerSprite::AnswerSprite() {
    setName("answerSprite");
    setVisible(false);
    auto title = UiManager::getTextField(QStringLiteral("参考答案："), 20, 0, 400, 0, UiManager::BLACK, 30);
    title->setTouchable(false);
    addChild(std::move(title));
}

}  // namespace app
