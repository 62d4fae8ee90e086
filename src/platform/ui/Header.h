#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"

namespace platform {

// A bar (640 x 90 by default) with a background sized to it, a centred title and items at its two
// sides, each item centred vertically. Left items start `leftPadding` from the left edge, right items
// end `rightPadding` from the right edge, `gap` between neighbours (20, 40 and 20 by default).
// Call layout() after an item changed its size.
class Header final : public DisplayObject {
public:
    explicit Header(double width = 640, double height = 90);

    void setBackground(std::unique_ptr<DisplayObject> background);
    DisplayObject* background() const { return _background; }

    // No title shows while the text is empty.
    const QString& title() const { return _title; }
    void setTitle(const QString& title);
    void setTitleFormat(const TextFormat& format);
    TextField* titleField() const { return _titleField; }

    void setLeftItems(std::vector<std::unique_ptr<DisplayObject>> items);
    void setRightItems(std::vector<std::unique_ptr<DisplayObject>> items);
    const std::vector<DisplayObject*>& leftItems() const { return _left; }
    const std::vector<DisplayObject*>& rightItems() const { return _right; }

    void setPadding(double left, double right);
    void setGap(double gap);
    void layout();

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;

protected:
    QRectF contentRect() const override { return {0, 0, _width, _height}; }

private:
    void replaceItems(std::vector<DisplayObject*>& slot, std::vector<std::unique_ptr<DisplayObject>> items);

    DisplayObject* _background = nullptr;
    void layoutTitle(double leftEnd, double rightStart);

    TextField* _titleField = nullptr;
    QString _title;
    std::vector<DisplayObject*> _left;
    std::vector<DisplayObject*> _right;
    double _width;
    double _height;
    double _leftPadding = 20;
    double _rightPadding = 40;
    double _gap = 20;
};

}  // namespace platform
