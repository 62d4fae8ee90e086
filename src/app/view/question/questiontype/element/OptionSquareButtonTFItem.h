#pragma once

#include "view/question/questiontype/element/OptionSquareButtonItem.h"

namespace app {

// The rectangular button with its label in "微软雅黑", bold: the "√" and "×" of true or false and
// the tick cells of a grid.
class OptionSquareButtonTFItem final : public OptionSquareButtonItem {
public:
    using OptionSquareButtonItem::OptionSquareButtonItem;

protected:
    platform::TextFormat labelFormat() const override;
};

}  // namespace app
