#include "platform/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/anim/Easing.h"

namespace platform {

ScrollContainer::ScrollContainer(double width, double height) : _width(width), _height(height) {
    setClipRect(QRectF(0, 0, _width, _height));
    addTouchListener([this](TouchEvent& event) { handleTouch(event); });
}

double ScrollContainer::maxHorizontalScrollPosition() const {
    return std::max(0.0, childrenBounds().right() - _width);
}

double ScrollContainer::maxVerticalScrollPosition() const {
    return std::max(0.0, childrenBounds().bottom() - _height);
}

void ScrollContainer::setHorizontalScrollPosition(double position) {
    moveTo(position, _v);
}

void ScrollContainer::setVerticalScrollPosition(double position) {
    moveTo(_h, position);
}

void ScrollContainer::moveTo(double h, double v) {
    h = std::clamp(h, 0.0, maxHorizontalScrollPosition());
    v = std::clamp(v, 0.0, maxVerticalScrollPosition());
    if (h == _h && v == _v) return;
    _h = h;
    _v = v;
    setChildOffset(QPointF(-_h, -_v));
    if (_onScroll) _onScroll();
}

void ScrollContainer::scrollToPosition(double horizontal, double vertical, double seconds) {
    _animation.stop();
    if (seconds <= 0) {
        moveTo(horizontal, vertical);
        return;
    }
    const QPointF from(_h, _v);
    const QPointF to(horizontal, vertical);
    const double durationMs = seconds * 1000;
    auto elapsed = std::make_shared<double>(0);
    _animation.startFrames([this, from, to, durationMs, elapsed](std::int64_t ms) {
        *elapsed += static_cast<double>(ms);
        double progress = std::min(1.0, *elapsed / durationMs);
        double k = ease(Easing::EaseOut, progress);
        if (progress >= 1.0) _animation.stop();
        moveTo(from.x() + (to.x() - from.x()) * k, from.y() + (to.y() - from.y()) * k);
    });
}

void ScrollContainer::stopScrolling() {
    _animation.stop();
}

void ScrollContainer::handleTouch(TouchEvent& event) {
    const Touch& touch = event.touch();
    QPointF at = touch.location(this);
    switch (touch.phase()) {
        case TouchPhase::Began:
            _tracking = true;
            _dragging = false;
            _touchStart = at;
            return;
        case TouchPhase::Moved: {
            if (!_tracking) return;
            QPointF delta = at - _touchStart;
            bool canH = _hEnabled && maxHorizontalScrollPosition() > 0;
            bool canV = _vEnabled && maxVerticalScrollPosition() > 0;
            if (!_dragging) {
                if (touch.isClaimedByOther(this)) return;  // an inner scroller has it
                if (!((canH && std::abs(delta.x()) > _threshold) ||
                      (canV && std::abs(delta.y()) > _threshold)))
                    return;
                _dragging = true;
                _animation.stop();
                _scrollStart = QPointF(_h, _v);
                event.claim(this);
                if (_onBegin) _onBegin();
            }
            moveTo(canH ? _scrollStart.x() - delta.x() : _h, canV ? _scrollStart.y() - delta.y() : _v);
            return;
        }
        case TouchPhase::Ended: {
            bool wasDragging = _dragging;
            _tracking = false;
            _dragging = false;
            if (wasDragging && _onEnd) {
                auto handler = _onEnd;  // the handler may release this container
                handler();
            }
            return;
        }
    }
}

void ScrollContainer::setWidth(double width) {
    _width = localWidth(width);
    setClipRect(QRectF(0, 0, _width, _height));
    moveTo(_h, _v);
}

void ScrollContainer::setHeight(double height) {
    _height = localHeight(height);
    setClipRect(QRectF(0, 0, _width, _height));
    moveTo(_h, _v);
}

void ScrollContainer::dispose() {
    _animation.stop();
    _onBegin = _onEnd = _onScroll = nullptr;
    DisplayObject::dispose();
}

}  // namespace platform
