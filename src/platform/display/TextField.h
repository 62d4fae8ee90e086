#pragma once

#include <QImage>
#include <QString>
#include <QTransform>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/StyleSheet.h"
#include "platform/display/TextFormat.h"

class QTextDocument;

namespace platform {

// Plain or HTML text drawn from (0, 0). With a width it wraps at that width (Chinese text wraps
// between characters); without one it takes its natural width. Its height is the measured height of
// the text unless a height is set. HTML spans take their classes from the style sheet, over the
// field's own format. The text is laid out once, when first measured or drawn after a change, and
// drawn once into a picture of its device size, which each frame then copies.
class TextField : public DisplayObject {
public:
    explicit TextField(double width = 0, double height = 0, const QString& text = {});
    ~TextField() override;

    const QString& text() const { return _text; }
    void setText(const QString& text);
    bool isHtml() const { return _html; }
    void setHtml(bool html);
    const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& format);
    const std::shared_ptr<const StyleSheet>& styleSheet() const { return _styleSheet; }
    void setStyleSheet(std::shared_ptr<const StyleSheet> styleSheet);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap);

    // The box: 0 means the text's own width (no wrapping) or its measured height.
    double boxWidth() const { return _boxWidth; }
    double boxHeight() const { return _boxHeight; }
    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;

    // The laid-out text's size in local units.
    double textWidth() const;
    double textHeight() const;

    // The family used where a format names none; it must cover Chinese.
    static QString defaultFontFamily();
    static void setDefaultFontFamily(const QString& family);

protected:
    QRectF contentRect() const override;
    void paintContent(QPainter& painter) override;
    bool drawsContent() const override { return !_text.isEmpty(); }

private:
    void invalidate();
    QTextDocument& layout() const;
    void drawText(QPainter& painter);

    QString _text;
    bool _html = false;
    bool _wordWrap = true;
    TextFormat _format;
    std::shared_ptr<const StyleSheet> _styleSheet;
    double _boxWidth;
    double _boxHeight;
    mutable std::unique_ptr<QTextDocument> _document;
    mutable bool _dirty = true;
    QImage _rendered;
    QTransform _renderedScale;
};

}  // namespace platform
