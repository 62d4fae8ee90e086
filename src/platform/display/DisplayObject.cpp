#include "platform/display/DisplayObject.h"

#include <QGraphicsScene>
#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/display/private/DisplayItem.h"

namespace platform {

DisplayObject::DisplayObject()
    : _item(std::make_unique<DisplayItem>(*this)), _lifetime(std::make_shared<char>(0)) {
    _item->refresh();
}

DisplayObject::~DisplayObject() {
    _lifetime.reset();
    auto children = std::move(_children);
    _children.clear();
    for (DisplayObject* child : children) {
        child->_parent = nullptr;
        release(child);
    }
    if (_parent) _parent->detach(this);
    if (_item->scene()) _item->scene()->removeItem(_item.get());
}

void DisplayObject::setX(double x) {
    _x = x;
    syncTransform();
}

void DisplayObject::setY(double y) {
    _y = y;
    syncTransform();
}

void DisplayObject::setPosition(double x, double y) {
    _x = x;
    _y = y;
    syncTransform();
}

void DisplayObject::setScaleX(double scale) {
    _scaleX = scale;
    syncTransform();
}

void DisplayObject::setScaleY(double scale) {
    _scaleY = scale;
    syncTransform();
}

void DisplayObject::setScale(double scale) {
    _scaleX = _scaleY = scale;
    syncTransform();
}

void DisplayObject::setRotation(double radians) {
    _rotation = radians;
    syncTransform();
}

void DisplayObject::setPivot(double x, double y) {
    _pivotX = x;
    _pivotY = y;
    syncTransform();
}

void DisplayObject::setAlpha(double alpha) {
    _alpha = std::clamp(alpha, 0.0, 1.0);
    _item->setOpacity(_alpha);
}

void DisplayObject::setVisible(bool visible) {
    _visible = visible;
    _item->setVisible(visible);
}

void DisplayObject::setTouchable(bool touchable) {
    _touchable = touchable;
}

double DisplayObject::width() const {
    return bounds().width();
}

double DisplayObject::height() const {
    return bounds().height();
}

void DisplayObject::setWidth(double width) {
    // Scale so that the bounds in the parent's space reach the width, keeping the sign of the scale.
    double unscaled = getBounds(this).width();
    if (unscaled <= 0) return;
    setScaleX((_scaleX < 0 ? -1 : 1) * width / unscaled);
}

void DisplayObject::setHeight(double height) {
    double unscaled = getBounds(this).height();
    if (unscaled <= 0) return;
    setScaleY((_scaleY < 0 ? -1 : 1) * height / unscaled);
}

double DisplayObject::localWidth(double width) const {
    return std::max(0.0, width) / (_scaleX != 0 ? std::abs(_scaleX) : 1.0);
}

double DisplayObject::localHeight(double height) const {
    return std::max(0.0, height) / (_scaleY != 0 ? std::abs(_scaleY) : 1.0);
}

void DisplayObject::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

Stage* DisplayObject::stage() const {
    const DisplayObject* root = this;
    while (root->_parent) root = root->_parent;
    return root->_isStage ? static_cast<Stage*>(const_cast<DisplayObject*>(root)) : nullptr;
}

DisplayObject* DisplayObject::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

DisplayObject* DisplayObject::childByName(const QString& name) const {
    for (DisplayObject* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

int DisplayObject::childIndex(const DisplayObject* child) const {
    auto it = std::find(_children.begin(), _children.end(), child);
    return it == _children.end() ? -1 : static_cast<int>(it - _children.begin());
}

bool DisplayObject::contains(const DisplayObject* object) const {
    for (; object; object = object->_parent)
        if (object == this) return true;
    return false;
}

void DisplayObject::insertChild(DisplayObject* child, int index) {
    if (!child || child == this || child->contains(this)) return;
    if (child->_parent == this) {
        // Re-adding a child only restacks it; it stays on the stage.
        _children.erase(std::find(_children.begin(), _children.end(), child));
        index = std::clamp(index, 0, numChildren());
        _children.insert(_children.begin() + index, child);
        restack();
        return;
    }
    if (child->_parent) {
        DisplayObject* old = child->_parent;
        if (child->_onStage) notifyRemoved(child);
        old->detach(child);
    }
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    child->_item->setParentItem(_item.get());
    child->syncTransform();
    restack();
    if (_onStage) notifyAdded(child);
}

DisplayObject* DisplayObject::detach(DisplayObject* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return nullptr;
    _children.erase(it);
    child->_parent = nullptr;
    child->_item->setParentItem(nullptr);
    if (child->_item->scene()) child->_item->scene()->removeItem(child->_item.get());
    restack();
    return child;
}

void DisplayObject::setChildIndex(DisplayObject* child, int index) {
    if (child && child->_parent == this) insertChild(child, index);
}

void DisplayObject::removeChild(DisplayObject* child) {
    if (!child || child->_parent != this) return;
    if (child->_onStage) notifyRemoved(child);
    // A removal notice may itself have removed the child.
    if (detach(child)) release(child);
}

void DisplayObject::removeChildAt(int index) {
    removeChild(childAt(index));
}

void DisplayObject::removeChildren() {
    while (!_children.empty()) removeChild(_children.back());
}

std::unique_ptr<DisplayObject> DisplayObject::takeChild(DisplayObject* child) {
    if (!child || child->_parent != this) return nullptr;
    if (child->_onStage) notifyRemoved(child);
    return std::unique_ptr<DisplayObject>(detach(child));
}

void DisplayObject::release(DisplayObject* object) {
    if (!object->_disposed) object->dispose();
    delete object;
}

void DisplayObject::restack() {
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->_item->setZValue(static_cast<double>(i));
}

QTransform DisplayObject::transformationMatrix() const {
    QTransform t;
    t.translate(_x, _y);
    if (_rotation != 0) t.rotateRadians(_rotation);
    t.scale(_scaleX, _scaleY);
    t.translate(-_pivotX, -_pivotY);
    return t;
}

void DisplayObject::syncTransform() {
    if (_isStage) return;  // the stage's item carries the device scale instead
    _item->setTransform(toParent());
}

QTransform DisplayObject::transformTo(const DisplayObject* targetSpace) const {
    // Each object's matrix up to (not including) the stage maps into stage space.
    auto toStage = [](const DisplayObject* object) {
        QTransform m;
        for (; object && !object->_isStage; object = object->_parent) m *= object->toParent();
        return m;
    };
    QTransform m = toStage(this);
    if (targetSpace) m *= toStage(targetSpace).inverted();
    return m;
}

QRectF DisplayObject::boundsIn(const DisplayObject* targetSpace, const QTransform& toTarget) const {
    QRectF local = contentRect();
    if (_clip) {
        local = local.isEmpty() ? *_clip : local.united(*_clip);
    }
    bool any = !local.isEmpty();
    QRectF result = any ? toTarget.mapRect(local) : QRectF();
    if (!_clip) {
        QTransform offset = QTransform::fromTranslate(_childOffset.x(), _childOffset.y());
        for (const DisplayObject* child : _children) {
            QRectF r = child->boundsIn(targetSpace, child->transformationMatrix() * offset * toTarget);
            if (r.isNull() && !any) continue;
            result = any ? result.united(r) : r;
            any = true;
        }
    }
    if (!any) return QRectF(toTarget.map(QPointF(0, 0)), QSizeF(0, 0));
    return result;
}

QRectF DisplayObject::childrenBounds() const {
    QRectF result;
    bool any = false;
    for (const DisplayObject* child : _children) {
        QRectF r = child->boundsIn(this, child->transformationMatrix());
        result = any ? result.united(r) : r;
        any = true;
    }
    return result;
}

QTransform DisplayObject::toParent() const {
    QTransform t = transformationMatrix();
    if (_parent) t *= QTransform::fromTranslate(_parent->_childOffset.x(), _parent->_childOffset.y());
    return t;
}

QRectF DisplayObject::bounds() const {
    return _parent ? getBounds(_parent) : boundsIn(nullptr, transformationMatrix());
}

QRectF DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return boundsIn(this, QTransform());
    if (_parent && targetSpace == _parent) return boundsIn(targetSpace, toParent());
    return boundsIn(targetSpace, transformTo(targetSpace));
}

QPointF DisplayObject::localToGlobal(QPointF local) const {
    return transformTo(nullptr).map(local);
}

QPointF DisplayObject::globalToLocal(QPointF global) const {
    return transformTo(nullptr).inverted().map(global);
}

ListenerId DisplayObject::addTouchListener(std::function<void(TouchEvent&)> listener) {
    ListenerId id = _nextListener++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void DisplayObject::removeTouchListener(ListenerId id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void DisplayObject::removeTouchListeners() {
    _listeners.clear();
}

void DisplayObject::dispatchTouch(TouchEvent& event) {
    std::vector<ListenerId> ids;
    ids.reserve(_listeners.size());
    for (const Listener& l : _listeners) ids.push_back(l.id);
    std::weak_ptr<const void> alive = _lifetime;
    for (ListenerId id : ids) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == _listeners.end()) continue;
        auto fn = it->fn;  // the listener may remove itself or release this object
        fn(event);
        if (alive.expired()) return;
    }
}

DisplayObject* DisplayObject::hitTest(QPointF local) {
    if (!_visible || !_touchable) return nullptr;
    if (_clip && !_clip->contains(local)) return nullptr;
    QPointF inChildren = local - _childOffset;
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        DisplayObject* child = *it;
        bool invertible = false;
        QTransform inverse = child->transformationMatrix().inverted(&invertible);
        if (!invertible) continue;
        if (DisplayObject* hit = child->hitTest(inverse.map(inChildren))) return hit;
    }
    return hitsContent(local) ? this : nullptr;
}

void DisplayObject::dispose() {
    _disposed = true;
    _listeners.clear();
    auto children = _children;
    for (DisplayObject* child : children)
        if (!child->_disposed) child->dispose();
}

void DisplayObject::contentChanged() {
    _item->refresh();
}

void DisplayObject::setClipRect(std::optional<QRectF> clip) {
    _clip = clip;
    _item->refresh();
}

void DisplayObject::setChildOffset(QPointF offset) {
    _childOffset = offset;
    for (DisplayObject* child : _children) child->syncTransform();
}

QGraphicsItem* DisplayObject::graphicsItem() const {
    return _item.get();
}

void DisplayObject::setIsStage() {
    _isStage = true;
}

void DisplayObject::notifyAdded(DisplayObject* object) {
    if (object->_onStage) return;
    WeakRef<DisplayObject> ref(object);
    object->_onStage = true;
    if (!object->_wasOnStage) {
        object->_wasOnStage = true;
        object->onFirstAddedToStage();
        if (!ref) return;
    }
    object->onAddedToStage();
    if (!ref || !object->_onStage) return;
    std::vector<WeakRef<DisplayObject>> children(object->_children.begin(), object->_children.end());
    for (auto& child : children)
        if (DisplayObject* c = child.get(); c && c->_parent == object) notifyAdded(c);
}

void DisplayObject::notifyRemoved(DisplayObject* object) {
    if (!object->_onStage) return;
    WeakRef<DisplayObject> ref(object);
    object->onRemovedFromStage();
    if (!ref) return;
    object->_onStage = false;
    std::vector<WeakRef<DisplayObject>> children(object->_children.begin(), object->_children.end());
    for (auto& child : children)
        if (DisplayObject* c = child.get(); c && c->_parent == object) notifyRemoved(c);
}

}  // namespace platform
