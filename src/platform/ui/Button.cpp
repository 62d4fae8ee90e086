#include "platform/ui/Button.h"

#include <algorithm>

namespace platform {

Button::Button(const QString& label) : _label(label) {
    _labelField = addChild(std::make_unique<TextField>());
    _labelField->setTouchable(false);
    _labelField->setText(label);
    addTouchListener([this](TouchEvent& event) { handleTouch(event); });
    layout();
}

void Button::replace(DisplayObject*& slot, std::unique_ptr<DisplayObject> object) {
    if (slot) removeChild(slot);
    slot = object ? addChild(std::move(object)) : nullptr;
    if (slot) slot->setTouchable(false);
}

void Button::setUpSkin(std::unique_ptr<DisplayObject> skin) {
    replace(_upSkin, std::move(skin));
    layout();
}

void Button::setDownSkin(std::unique_ptr<DisplayObject> skin) {
    replace(_downSkin, std::move(skin));
    layout();
}

void Button::setIcon(std::unique_ptr<DisplayObject> icon) {
    replace(_icon, std::move(icon));
    layout();
}

void Button::setIconGap(double gap) {
    _iconGap = gap;
    layout();
}

void Button::setLabel(const QString& label) {
    _label = label;
    _labelField->setText(label);
    layout();
}

void Button::setLabelFormat(const TextFormat& format) {
    TextFormat centred = format;
    centred.align = TextAlign::Center;
    _labelField->setFormat(centred);
    layout();
}

void Button::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) _pressed = false;
    showFace();
}

void Button::setSelected(bool selected) {
    _selected = selected;
    showFace();
}

void Button::setWidth(double width) {
    _explicitWidth = std::max(0.0, width);
    layout();
}

void Button::setHeight(double height) {
    _explicitHeight = std::max(0.0, height);
    layout();
}

void Button::layout() {
    int index = 0;
    for (DisplayObject* child : {_upSkin, _downSkin, _icon, static_cast<DisplayObject*>(_labelField)})
        if (child) setChildIndex(child, index++);

    _labelField->setWidth(0);
    double labelWidth = _label.isEmpty() ? 0 : _labelField->textWidth();
    double labelHeight = _label.isEmpty() ? 0 : _labelField->textHeight();
    QSizeF natural(labelWidth, labelHeight);
    if (_upSkin) natural = QSizeF(_upSkin->width(), _upSkin->height());
    _size = QSizeF(_explicitWidth > 0 ? _explicitWidth : natural.width(),
                   _explicitHeight > 0 ? _explicitHeight : natural.height());
    for (DisplayObject* skin : {_upSkin, _downSkin})
        if (skin && (_explicitWidth > 0 || _explicitHeight > 0)) skin->setSize(_size.width(), _size.height());

    _labelField->setWidth(_size.width());
    double iconHeight = _icon ? _icon->height() : 0;
    double gap = _icon && labelHeight > 0 ? _iconGap : 0;
    double top = (_size.height() - iconHeight - gap - labelHeight) / 2;
    if (_icon) _icon->setPosition((_size.width() - _icon->width()) / 2, top);
    _labelField->setY(top + iconHeight + gap);
    contentChanged();
    showFace();
}

void Button::showFace() {
    bool down = _downSkin && (_selected || (_pressed && _inside));
    if (_upSkin) _upSkin->setVisible(!down);
    if (_downSkin) _downSkin->setVisible(down);
}

void Button::handleTouch(TouchEvent& event) {
    const Touch* touch = event.touch(this);
    if (!touch || !_enabled) return;
    QPointF at = touch->location(this);
    bool inside = contentRect().contains(at) && !touch->isClaimedByOther(this);
    switch (touch->phase()) {
        case TouchPhase::Began:
            _pressed = true;
            _inside = inside;
            break;
        case TouchPhase::Moved:
            if (touch->isClaimedByOther(this)) _pressed = false;
            _inside = inside;
            break;
        case TouchPhase::Ended: {
            bool triggered = _pressed && inside;
            _pressed = false;
            _inside = false;
            showFace();
            if (triggered && _onTriggered) {
                auto handler = _onTriggered;  // the handler may release this button
                handler(*this);
            }
            return;
        }
    }
    showFace();
}

void Button::dispose() {
    _onTriggered = nullptr;
    DisplayObject::dispose();
}

}  // namespace platform
