/*
 * Takes the base button's label format and replaces the font and weight, keeping size and colour.
 */
#include "view/question/questiontype/element/OptionSquareButtonTFItem.h"

namespace app {

platform::TextFormat OptionSquareButtonTFItem::labelFormat() const {
    platform::TextFormat format = OptionSquareButtonItem::labelFormat();
    format.font = QStringLiteral("微软雅黑");
    format.bold = true;
    return format;
}

}  // namespace app
