#pragma once

#include <QString>

namespace platform {

enum class TextAlign { Left, Center, Right };

// The look of a text field's text outside any styled span. Sizes are in the field's local units.
struct TextFormat {
    QString font;  // family; empty: the platform's default (it draws Chinese)
    double size = 12;
    quint32 color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    double leading = 0;  // extra space between lines
};

}  // namespace platform
