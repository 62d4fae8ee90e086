#include "platform/display/StyleSheet.h"

namespace platform {

namespace {
QString bare(const QString& className) {
    return className.startsWith('.') ? className.mid(1) : className;
}
}  // namespace

void TextStyle::applyTo(TextFormat& format) const {
    if (font) format.font = *font;
    if (size) format.size = *size;
    if (color) format.color = *color;
    if (bold) format.bold = *bold;
    if (italic) format.italic = *italic;
    if (underline) format.underline = *underline;
    if (align) format.align = *align;
    if (leading) format.leading = *leading;
}

void StyleSheet::setStyle(const QString& className, const TextStyle& style) {
    _styles.insert(bare(className), style);
}

const TextStyle* StyleSheet::style(const QString& className) const {
    auto it = _styles.constFind(bare(className));
    return it == _styles.cend() ? nullptr : &*it;
}

}  // namespace platform
