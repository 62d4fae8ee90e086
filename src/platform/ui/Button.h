#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"

namespace platform {

// A tappable face with a centred label and an optional icon above it. The up skin is the face at
// rest; the down skin, when given, shows while pressed and while selected. "Triggered" fires when a
// touch that began on the button ends on it, unless a scroller claimed the touch meanwhile.
// Without a set size the button takes its up skin's size (or its label's).
class Button final : public DisplayObject {
public:
    explicit Button(const QString& label = {});

    void setUpSkin(std::unique_ptr<DisplayObject> skin);
    void setDownSkin(std::unique_ptr<DisplayObject> skin);
    DisplayObject* upSkin() const { return _upSkin; }
    DisplayObject* downSkin() const { return _downSkin; }
    void setIcon(std::unique_ptr<DisplayObject> icon);
    DisplayObject* icon() const { return _icon; }
    void setIconGap(double gap);  // between icon and label, default 4

    const QString& label() const { return _label; }
    void setLabel(const QString& label);
    void setLabelFormat(const TextFormat& format);
    TextField* labelField() const { return _labelField; }

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);  // a disabled button ignores touches
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    bool isPressed() const { return _pressed; }

    // The handler may release the button (a popup closing itself).
    void onTriggered(std::function<void(Button&)> handler) { _onTriggered = std::move(handler); }

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;
    void dispose() override;

protected:
    QRectF contentRect() const override { return {0, 0, _size.width(), _size.height()}; }

private:
    void layout();
    void showFace();
    void handleTouch(TouchEvent& event);
    void replace(DisplayObject*& slot, std::unique_ptr<DisplayObject> object);

    DisplayObject* _upSkin = nullptr;
    DisplayObject* _downSkin = nullptr;
    DisplayObject* _icon = nullptr;
    TextField* _labelField = nullptr;
    QString _label;
    QSizeF _size;
    double _explicitWidth = 0;
    double _explicitHeight = 0;
    double _iconGap = 4;
    bool _enabled = true;
    bool _selected = false;
    bool _pressed = false;
    bool _inside = false;
    std::function<void(Button&)> _onTriggered;
};

}  // namespace platform
