#pragma once

#include <functional>

#include "platform/display/DisplayObject.h"
#include "platform/time/Clock.h"

namespace platform {

// A viewport of a given size that clips its children and scrolls them. Children are added to the
// container itself and placed in content coordinates; the content spans from (0, 0) to the
// children's far edges. A drag that moves past the threshold along a scrollable axis takes the touch
// (buttons under it let go), moves the content with the finger, and reports the beginning and the
// end of the interaction. Positions stay within 0 and the maximum positions.
class ScrollContainer : public DisplayObject {
public:
    ScrollContainer(double width = 0, double height = 0);

    double horizontalScrollPosition() const { return _h; }
    double verticalScrollPosition() const { return _v; }
    void setHorizontalScrollPosition(double position);
    void setVerticalScrollPosition(double position);
    double maxHorizontalScrollPosition() const;
    double maxVerticalScrollPosition() const;

    // Eases to the positions over `seconds` on the clock (at once for 0 or less); a drag or a new
    // scroll ends it where it is.
    void scrollToPosition(double horizontal, double vertical, double seconds);
    void stopScrolling();
    bool isScrolling() const { return _animation.isActive(); }
    bool isDragging() const { return _dragging; }

    // Axes scroll only while their content is larger than the viewport and they are enabled.
    void setHorizontalScrollEnabled(bool enabled) { _hEnabled = enabled; }
    void setVerticalScrollEnabled(bool enabled) { _vEnabled = enabled; }
    void setDragThreshold(double units) { _threshold = units; }  // default 10, in local units

    void onBeginInteraction(std::function<void()> handler) { _onBegin = std::move(handler); }
    void onEndInteraction(std::function<void()> handler) { _onEnd = std::move(handler); }
    void onScroll(std::function<void()> handler) { _onScroll = std::move(handler); }

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;
    void dispose() override;

protected:
    QRectF contentRect() const override { return {0, 0, _width, _height}; }

private:
    void handleTouch(TouchEvent& event);
    void moveTo(double h, double v);

    double _width;
    double _height;
    double _h = 0;
    double _v = 0;
    bool _hEnabled = true;
    bool _vEnabled = true;
    double _threshold = 10;
    bool _tracking = false;
    bool _dragging = false;
    QPointF _touchStart;
    QPointF _scrollStart;
    Timer _animation;
    std::function<void()> _onBegin;
    std::function<void()> _onEnd;
    std::function<void()> _onScroll;
};

}  // namespace platform
