#include "platform/display/Stage.h"

#include <QGraphicsScene>
#include <QPainter>
#include <cmath>

#include "platform/display/private/DisplayItem.h"

namespace platform {

namespace {
constexpr double kOverlayZ = 1e9;
}  // namespace

Stage::Stage(double width, double height, double deviceScale)
    : _scene(std::make_unique<QGraphicsScene>()),
      _overlay(std::make_unique<Sprite>()),
      _width(width),
      _height(height),
      _deviceScale(deviceScale) {
    setIsStage();
    _onStage = true;
    _wasOnStage = true;
    _scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    _scene->addItem(graphicsItem());
    _scene->addItem(_overlay->graphicsItem());
    _overlay->graphicsItem()->setZValue(kOverlayZ);
    applyGeometry();
}

Stage::~Stage() {
    // The layers' items must leave the scene before it is destroyed with them still inside.
    removeChildren();
    _overlay->removeChildren();
    _scene->removeItem(_overlay->graphicsItem());
    _scene->removeItem(graphicsItem());
}

void Stage::setStageSize(double width, double height) {
    _width = width;
    _height = height;
    applyGeometry();
}

void Stage::setDeviceScale(double scale) {
    _deviceScale = scale;
    applyGeometry();
}

QSize Stage::deviceSize() const {
    return {static_cast<int>(std::lround(_width * _deviceScale)),
            static_cast<int>(std::lround(_height * _deviceScale))};
}

QPointF Stage::deviceToStage(QPointF devicePixel) const {
    return _deviceScale > 0 ? devicePixel / _deviceScale : devicePixel;
}

void Stage::setColor(quint32 rgb) {
    _color = rgb & 0xFFFFFF;
    _scene->setBackgroundBrush(QColor::fromRgb(_color));
}

void Stage::applyGeometry() {
    graphicsItem()->setTransform(QTransform::fromScale(_deviceScale, _deviceScale));
    QSize size = deviceSize();
    _scene->setSceneRect(0, 0, size.width(), size.height());
    _scene->setBackgroundBrush(QColor::fromRgb(_color));
}

bool Stage::hitsContent(QPointF local) const {
    return QRectF(0, 0, _width, _height).contains(local);
}

void Stage::injectTouch(TouchPhase phase, QPointF stagePoint) {
    if (phase == TouchPhase::Began) {
        _touch = Touch();
        _touch._startPosition = _touch._previousPosition = _touch._position = stagePoint;
        _touch._target = WeakRef<DisplayObject>(hitTest(stagePoint));
        _touching = true;
        DisplayObject* focus = _focus.get();
        if (focus && !focus->contains(_touch.target())) setFocus(nullptr);
    } else {
        if (!_touching) return;
        _touch._previousPosition = _touch._position;
        _touch._position = stagePoint;
    }
    _touch._phase = phase;
    if (phase == TouchPhase::Ended) _touching = false;
    dispatch();
}

void Stage::setFocus(DisplayObject* object) {
    DisplayObject* old = _focus.get();
    if (old == object) return;
    _focus = WeakRef<DisplayObject>(object);
    if (old) old->onFocusLost();
}

void Stage::dispatch() {
    // The chain is fixed before anyone is told, and each link is checked again before its turn:
    // a listener may release its own object or an ancestor.
    std::vector<WeakRef<DisplayObject>> chain;
    for (DisplayObject* object = _touch.target(); object; object = object->parent())
        chain.emplace_back(object);
    Touch touch = _touch;
    TouchEvent event(touch);
    for (auto& link : chain) {
        DisplayObject* object = link.get();
        if (!object) continue;
        event._currentTarget = object;
        object->dispatchTouch(event);
        if (event.isPropagationStopped()) break;
    }
    if (_touching) _touch._claimant = touch._claimant;
}

QImage Stage::render() const {
    QSize size = deviceSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);  // the scene's background fills it
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF area(0, 0, size.width(), size.height());
    _scene->render(&painter, area, area);
    return image;
}

}  // namespace platform
