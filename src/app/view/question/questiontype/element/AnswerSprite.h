#pragma once

#include "platform/display/Sprite.h"

namespace app {

// The reference block under a page built step by step: the title "参考答案：" at its top, the page's
// right answer drawn below it by the page. Hidden until the page shows right and wrong.
class AnswerSprite final : public platform::Sprite {
public:
    AnswerSprite();
};

}  // namespace app
