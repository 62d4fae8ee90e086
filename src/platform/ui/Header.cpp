#include "platform/ui/Header.h"

#include <algorithm>

namespace platform {

Header::Header(double width, double height) : _width(width), _height(height) {
    _titleField = addChild(std::make_unique<TextField>());
    _titleField->setTouchable(false);
    _titleField->setVisible(false);
    layout();
}

void Header::setBackground(std::unique_ptr<DisplayObject> background) {
    if (_background) removeChild(_background);
    _background = background ? addChildAt(std::move(background), 0) : nullptr;
    layout();
}

void Header::setTitle(const QString& title) {
    _title = title;
    layout();
}

void Header::setTitleFormat(const TextFormat& format) {
    TextFormat centred = format;
    centred.align = TextAlign::Center;
    _titleField->setFormat(centred);
    layout();
}

void Header::replaceItems(std::vector<DisplayObject*>& slot,
                          std::vector<std::unique_ptr<DisplayObject>> items) {
    for (DisplayObject* item : slot) removeChild(item);
    slot.clear();
    for (auto& item : items)
        if (item) slot.push_back(addChild(std::move(item)));
}

void Header::setLeftItems(std::vector<std::unique_ptr<DisplayObject>> items) {
    replaceItems(_left, std::move(items));
    layout();
}

void Header::setRightItems(std::vector<std::unique_ptr<DisplayObject>> items) {
    replaceItems(_right, std::move(items));
    layout();
}

void Header::setPadding(double left, double right) {
    _leftPadding = left;
    _rightPadding = right;
    layout();
}

void Header::setGap(double gap) {
    _gap = gap;
    layout();
}

void Header::setWidth(double width) {
    _width = std::max(0.0, width);
    layout();
}

void Header::setHeight(double height) {
    _height = std::max(0.0, height);
    layout();
}

void Header::layout() {
    if (_background) _background->setSize(_width, _height);
    double x = _leftPadding;
    for (DisplayObject* item : _left) {
        QRectF b = item->getBounds(item);
        item->setPosition(x - b.left() * item->scaleX(),
                          (_height - item->height()) / 2 - b.top() * item->scaleY());
        x += item->width() + _gap;
    }
    const double leftEnd = _left.empty() ? 0 : x;
    x = _width - _rightPadding;
    for (auto it = _right.rbegin(); it != _right.rend(); ++it) {
        DisplayObject* item = *it;
        QRectF b = item->getBounds(item);
        x -= item->width();
        item->setPosition(x - b.left() * item->scaleX(),
                          (_height - item->height()) / 2 - b.top() * item->scaleY());
        x -= _gap;
    }
    layoutTitle(leftEnd, _right.empty() ? _width : x + _gap);
    contentChanged();
}

// The title stays centred on the bar; one too long for the room between the items is cut short with
// an ellipsis rather than run under them.
void Header::layoutTitle(double leftEnd, double rightStart) {
    _titleField->setVisible(!_title.isEmpty());
    _titleField->setText(_title);
    _titleField->setWidth(_width);
    const double room = _width - 2 * std::max(leftEnd, _width - rightStart);
    if (room > 0 && _titleField->textWidth() > room) {
        const QString ellipsis = QStringLiteral("\u2026");
        qsizetype keep = _title.size();
        while (keep > 0 && _titleField->textWidth() > room)
            _titleField->setText(_title.left(--keep).trimmed() + ellipsis);
    }
    _titleField->setPosition(0, (_height - _titleField->textHeight()) / 2);
}

}  // namespace platform
