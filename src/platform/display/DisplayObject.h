#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/TouchEvent.h"

class QGraphicsItem;
class QPainter;

namespace platform {

class DisplayItem;
class Stage;

// A node of the display list. It owns its children: a removed child is disposed and deleted unless
// the caller takes it with takeChild. Children draw in child order, the last on top. Each node is
// drawn by a QGraphicsItem of its own, parented to its parent's item.
//
// Coordinates: x, y, scale, rotation (radians) and pivot place the object in its parent's space;
// "global" means stage coordinates.
class DisplayObject {
public:
    DisplayObject();
    // Deletes the children (disposing each one that was not disposed yet). Deleting an object
    // directly cannot run its own dispose override; release through the parent or call dispose().
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double scale);
    void setScaleY(double scale);
    void setScale(double scale);  // both axes
    double rotation() const { return _rotation; }
    void setRotation(double radians);
    double pivotX() const { return _pivotX; }
    double pivotY() const { return _pivotY; }
    void setPivot(double x, double y);  // the local point that x, y places and rotation turns about

    double alpha() const { return _alpha; }
    void setAlpha(double alpha);  // 0..1, multiplies down the tree
    bool visible() const { return _visible; }
    void setVisible(bool visible);
    // An untouchable object and all its descendants are skipped by hit tests.
    bool touchable() const { return _touchable; }
    void setTouchable(bool touchable);
    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }

    // Size of the bounds in the parent's space. Setting it scales the object, as a Flash display list
    // does; leaf objects (Quad, Image, the slice images, TextField) resize their own content instead.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);
    void setSize(double width, double height);

    // Tree.
    DisplayObject* parent() const { return _parent; }
    Stage* stage() const;  // nullptr while not on a stage
    int numChildren() const { return static_cast<int>(_children.size()); }
    DisplayObject* childAt(int index) const;                // nullptr when out of range
    DisplayObject* childByName(const QString& name) const;  // first direct child of that name
    int childIndex(const DisplayObject* child) const;       // -1 when not a child
    bool contains(const DisplayObject* object) const;       // this object or a descendant

    // Takes ownership. A child of another parent moves here; a child of this object moves to the
    // given place (the top for addChild) without being removed from the stage.
    template <class T>
    T* addChild(T* child) {
        insertChild(child, numChildren());
        return child;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        return addChild(child.release());
    }
    template <class T>
    T* addChildAt(T* child, int index) {
        insertChild(child, index);
        return child;
    }
    template <class T>
    T* addChildAt(std::unique_ptr<T> child, int index) {
        return addChildAt(child.release(), index);
    }
    void setChildIndex(DisplayObject* child, int index);
    // Disposes and deletes the child (nothing happens for an object that is not a child).
    void removeChild(DisplayObject* child);
    void removeChildAt(int index);
    void removeChildren();
    // Detaches the child without disposing it and hands it to the caller.
    std::unique_ptr<DisplayObject> takeChild(DisplayObject* child);

    // Geometry.
    QTransform transformationMatrix() const;                         // local space to parent space
    QTransform transformTo(const DisplayObject* targetSpace) const;  // nullptr: stage space
    QRectF bounds() const;                                           // in the parent's space
    QRectF getBounds(const DisplayObject* targetSpace) const;        // nullptr: stage space
    QPointF localToGlobal(QPointF local) const;
    QPointF globalToLocal(QPointF global) const;

    // Touch listeners live as long as the object (dispose drops them too). A listener removed while
    // a touch is being dispatched is not called later in that dispatch.
    ListenerId addTouchListener(std::function<void(TouchEvent&)> listener);
    void removeTouchListener(ListenerId id);
    void removeTouchListeners();

    // The topmost visible, touchable object under a point given in this object's space, or nullptr.
    virtual DisplayObject* hitTest(QPointF local);

    // The release hook: subclasses release what they made and then call the base, which disposes the
    // children and drops the listeners. Runs once; the kit calls it before deleting an object.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

    std::weak_ptr<const void> lifetimeToken() const { return _lifetime; }

protected:
    // Called each time the object joins a stage (parents before children); onFirstAddedToStage only
    // the first time, before onAddedToStage. Screens build themselves in the first.
    virtual void onFirstAddedToStage() {}
    virtual void onAddedToStage() {}
    // Called each time the object leaves the stage, while it is still attached.
    virtual void onRemovedFromStage() {}

    // The stage's keyboard focus left this object (a touch began elsewhere, or another took it).
    virtual void onFocusLost() {}

    // The object's own drawing, in local coordinates; children draw themselves above it.
    virtual QRectF contentRect() const { return {}; }
    virtual void paintContent(QPainter& painter) {}
    virtual bool hitsContent(QPointF local) const { return contentRect().contains(local); }
    // Whether paintContent draws anything; asked on every content change, so it must not measure.
    virtual bool drawsContent() const { return !contentRect().isEmpty(); }
    // A size given in the parent's space as the object's own, for leaves that resize themselves.
    double localWidth(double width) const;
    double localHeight(double height) const;

    // Subclasses call this after their content rect or look changed; the rect is read again only
    // when the display needs it.
    void contentChanged();

    // Clips children (and content) to a local rectangle; the bounds are then that rectangle.
    void setClipRect(std::optional<QRectF> clip);
    std::optional<QRectF> clipRect() const { return _clip; }
    // Shifts every child by an offset inside this object (a scroller's content).
    void setChildOffset(QPointF offset);
    QPointF childOffset() const { return _childOffset; }
    // Bounds of the children in this object's space, ignoring the child offset and the clip.
    QRectF childrenBounds() const;

    QGraphicsItem* graphicsItem() const;
    virtual void dispatchTouch(TouchEvent& event);
    void setIsStage();

private:
    friend class DisplayItem;
    friend class Stage;

    void insertChild(DisplayObject* child, int index);
    DisplayObject* detach(DisplayObject* child);  // unlinks; the caller owns it
    void restack();
    void syncTransform();
    QTransform toParent() const;  // the matrix with the parent's child offset
    bool onStage() const { return _onStage; }
    static void notifyAdded(DisplayObject* object);
    static void notifyRemoved(DisplayObject* object);
    static void release(DisplayObject* object);
    QRectF boundsIn(const DisplayObject* targetSpace, const QTransform& toTarget) const;

    struct Listener {
        ListenerId id;
        std::function<void(TouchEvent&)> fn;
    };

    std::unique_ptr<DisplayItem> _item;
    std::shared_ptr<const void> _lifetime;
    DisplayObject* _parent = nullptr;
    std::vector<DisplayObject*> _children;
    std::vector<Listener> _listeners;
    ListenerId _nextListener = 1;
    QString _name;
    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _pivotX = 0, _pivotY = 0;
    double _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    bool _onStage = false;
    bool _wasOnStage = false;
    bool _isStage = false;
    bool _disposed = false;
    std::optional<QRectF> _clip;
    QPointF _childOffset;
};

}  // namespace platform
