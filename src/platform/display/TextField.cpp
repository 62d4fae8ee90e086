#include "platform/display/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/display/private/DevicePixels.h"
#include "platform/display/private/TextLayout.h"

namespace platform {

namespace {
QString& defaultFamily() {
    static QString family = QStringLiteral("WenQuanYi Micro Hei");
    return family;
}
}  // namespace

TextField::TextField(double width, double height, const QString& text)
    : _text(text), _boxWidth(std::max(0.0, width)), _boxHeight(std::max(0.0, height)) {
    contentChanged();
}

TextField::~TextField() = default;

QString TextField::defaultFontFamily() {
    return defaultFamily();
}

void TextField::setDefaultFontFamily(const QString& family) {
    defaultFamily() = family;
}

void TextField::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    invalidate();
}

void TextField::setHtml(bool html) {
    _html = html;
    invalidate();
}

void TextField::setFormat(const TextFormat& format) {
    _format = format;
    invalidate();
}

void TextField::setStyleSheet(std::shared_ptr<const StyleSheet> styleSheet) {
    _styleSheet = std::move(styleSheet);
    invalidate();
}

void TextField::setWordWrap(bool wrap) {
    _wordWrap = wrap;
    invalidate();
}

void TextField::setWidth(double width) {
    _boxWidth = localWidth(width);
    invalidate();
}

void TextField::setHeight(double height) {
    _boxHeight = localHeight(height);
    invalidate();
}

void TextField::invalidate() {
    _dirty = true;
    _rendered = QImage();
    contentChanged();
}

QTextDocument& TextField::layout() const {
    if (!_document) _document = std::make_unique<QTextDocument>();
    if (_dirty) {
        _dirty = false;
        QTextDocument& doc = *_document;
        doc.setDocumentMargin(0);
        QTextOption option;
        option.setWrapMode(_wordWrap && _boxWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                      : QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        fillDocument(doc, _text, _html, _format, _styleSheet.get(), defaultFamily());
        doc.setTextWidth(_boxWidth > 0 ? _boxWidth : -1);
    }
    return *_document;
}

double TextField::textWidth() const {
    QTextDocument& doc = layout();
    return _text.isEmpty() ? 0 : doc.idealWidth();
}

double TextField::textHeight() const {
    QTextDocument& doc = layout();
    return _text.isEmpty() ? 0 : doc.size().height();
}

QRectF TextField::contentRect() const {
    return {0, 0, _boxWidth > 0 ? _boxWidth : textWidth(), _boxHeight > 0 ? _boxHeight : textHeight()};
}

void TextField::paintContent(QPainter& painter) {
    if (_text.isEmpty()) return;
    const QTransform world = painter.worldTransform();
    const auto device = deviceRect(world, contentRect());
    if (!device) {
        drawText(painter);
        return;
    }
    if (device->isEmpty()) return;
    const QTransform scale = QTransform::fromScale(world.m11(), world.m22());
    if (_rendered.size() != device->size() || _renderedScale != scale) {
        _rendered = QImage(device->size(), QImage::Format_ARGB32_Premultiplied);
        _rendered.fill(Qt::transparent);
        QPainter text(&_rendered);
        text.setRenderHints(painter.renderHints());
        text.setTransform(scale);
        drawText(text);
        _renderedScale = scale;
    }
    blit(painter, device->topLeft(), _rendered, _rendered.rect());
}

void TextField::drawText(QPainter& painter) {
    QTextDocument& doc = layout();
    painter.save();
    QRectF box = contentRect();
    painter.setClipRect(box, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = box;
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace platform
