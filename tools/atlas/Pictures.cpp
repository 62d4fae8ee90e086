#include "Pictures.h"

#include <QFont>
#include <QPainter>

#include "Icons.h"
#include "Palette.h"
#include "Shapes.h"

namespace atlas::pictures {

namespace {

QFont font(int pixelSize, bool bold) {
    QFont f(kFontFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void text(QPainter& painter, const QRectF& box, const QString& line, int pixelSize, bool bold,
          const QColor& colour) {
    painter.setFont(font(pixelSize, bold));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, line);
}

QColor translucent(const QColor& colour, int alpha) {
    QColor c = colour;
    c.setAlpha(alpha);
    return c;
}

}  // namespace

QImage launchImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(palette::blueDark);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn on the 640 x 920 design canvas, whatever the file's own size.
    painter.scale(size.width() / 640.0, size.height() / 920.0);

    painter.fillRect(QRectF(0, 760, 640, 160), palette::blueDeep);
    shapes::fillCircle(painter, QRectF(200, 220, 240, 240), palette::white);
    icons::drawAt(painter, QRectF(248, 262, 144, 144), icons::chat, palette::blueDark);
    text(painter, QRectF(0, 500, 640, 90), QStringLiteral("Orvane"), 72, true, palette::white);
    text(painter, QRectF(0, 590, 640, 50), QStringLiteral("快乐学英语"), 34, false, palette::white);
    text(painter, QRectF(0, 820, 640, 40), QStringLiteral("听 · 说 · 读 · 练"), 26, false,
         translucent(palette::white, 200));
    return image;
}

QImage bookCover(const QString& title, const QString& series, const QString& edition, int position,
                 bool senior) {
    static const QColor primaryGrades[] = {{0xFF, 0x99, 0x36}, {0x1A, 0xBB, 0x9B}, {0x2A, 0x9E, 0xC3},
                                           {0xFD, 0x57, 0x6E}, {0x8E, 0x6C, 0xD8}, {0x12, 0x9C, 0x8F}};
    static const QColor seniorYears[] = {{0x2A, 0x7F, 0xC3}, {0x1E, 0x9E, 0x6E}, {0xC8, 0x4A, 0x5A}};
    const int grade = position / 2;
    QColor colour = senior ? seniorYears[grade % 3] : primaryGrades[grade % 6];
    if (position % 2 == 1) {
        colour = colour.darker(118);  // the second volume of a year
    }

    QImage image(260, 260, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    shapes::fillCircle(painter, QRectF(170, -50, 150, 150), translucent(palette::white, 40));
    shapes::fillCircle(painter, QRectF(-40, 200, 110, 110), translucent(palette::white, 30));
    text(painter, QRectF(0, 14, 260, 34), series, 24, true, palette::white);

    shapes::fillRoundRect(painter, QRectF(60, 58, 140, 92), 16, palette::white);
    text(painter, QRectF(60, 62, 140, 52), QStringLiteral("ABC"), 42, true, colour);
    text(painter, QRectF(60, 110, 140, 30), QStringLiteral("English"), 20, false, colour);

    text(painter, QRectF(0, 162, 260, 52), title, 36, true, palette::white);
    text(painter, QRectF(0, 218, 260, 28), edition, 18, false, translucent(palette::white, 210));
    return image;
}

QImage defaultAvatar() {
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    shapes::avatarFace(painter, QRectF(0, 0, 80, 80), palette::blueMist, palette::blueDark);
    return image;
}

}  // namespace atlas::pictures
