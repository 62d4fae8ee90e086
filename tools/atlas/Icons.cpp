#include "Icons.h"

#include <QPainterPath>
#include <QPolygonF>

#include "Shapes.h"

namespace atlas::icons {

namespace {

void fill(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
}

void stroke(QPainter& painter, const QPainterPath& path, const QColor& colour, qreal width) {
    painter.setPen(shapes::roundPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path = polyline(points);
    path.closeSubpath();
    return path;
}

QPainterPath circle(qreal x, qreal y, qreal radius) {
    QPainterPath path;
    path.addEllipse(QPointF(x, y), radius, radius);
    return path;
}

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

void arrowHead(QPainter& painter, const QPointF& tip, qreal angleDegrees, const QColor& colour) {
    painter.save();
    painter.translate(tip);
    painter.rotate(angleDegrees);
    fill(painter, polygon({{0, 0}, {-9, -6}, {-9, 6}}), colour);
    painter.restore();
}

}  // namespace

void drawAt(QPainter& painter, const QRectF& box, Icon icon, const QColor& colour) {
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 48.0, box.height() / 48.0);
    icon(painter, colour);
    painter.restore();
}

void home(QPainter& painter, const QColor& colour) {
    QPainterPath house = polygon({{4, 24}, {24, 6}, {44, 24}, {39, 24}, {39, 42}, {9, 42}, {9, 24}});
    house = house.subtracted(roundRect(20, 29, 8, 14, 2));
    fill(painter, house, colour);
}

void practice(QPainter& painter, const QColor& colour) {
    QPainterPath pad = roundRect(9, 5, 30, 38, 5);
    pad = pad.subtracted(roundRect(15, 13, 18, 3.5, 1.5));
    pad = pad.subtracted(roundRect(15, 21, 18, 3.5, 1.5));
    pad = pad.subtracted(roundRect(15, 29, 11, 3.5, 1.5));
    fill(painter, pad, colour);
}

void setting(QPainter& painter, const QColor& colour) {
    QPainterPath gear = circle(24, 24, 14.5);
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        turn.translate(24, 24);
        turn.rotate(i * 45.0);
        gear = gear.united(turn.map(roundRect(-4, -21, 8, 10, 2)));
    }
    gear = gear.subtracted(circle(24, 24, 6.5));
    fill(painter, gear, colour);
}

void group(QPainter& painter, const QColor& colour) {
    QPainterPath people = circle(16, 15, 6.5).united(circle(32, 15, 6.5));
    people = people.united(roundRect(4, 25, 24, 19, 10)).united(roundRect(20, 25, 24, 19, 10));
    fill(painter, people, colour);
}

void person(QPainter& painter, const QColor& colour) {
    fill(painter, circle(24, 15, 9).united(roundRect(8, 28, 32, 16, 10)), colour);
}

void chevronLeft(QPainter& painter, const QColor& colour) {
    stroke(painter, polyline({{30, 9}, {15, 24}, {30, 39}}), colour, 5.5);
}

void chevronRight(QPainter& painter, const QColor& colour) {
    stroke(painter, polyline({{18, 9}, {33, 24}, {18, 39}}), colour, 5.5);
}

void arrowLeft(QPainter& painter, const QColor& colour) {
    stroke(painter, polyline({{23, 11}, {10, 24}, {23, 37}}), colour, 5);
    stroke(painter, polyline({{11, 24}, {38, 24}}), colour, 5);
}

void play(QPainter& painter, const QColor& colour) {
    const QPainterPath triangle = polygon({{17, 11}, {38, 24}, {17, 37}});
    painter.setPen(shapes::roundPen(colour, 4));
    painter.setBrush(colour);
    painter.drawPath(triangle);
}

void pause(QPainter& painter, const QColor& colour) {
    fill(painter, roundRect(13, 11, 7.5, 26, 2.5).united(roundRect(27.5, 11, 7.5, 26, 2.5)), colour);
}

void stop(QPainter& painter, const QColor& colour) {
    fill(painter, roundRect(14, 14, 20, 20, 4), colour);
}

void microphone(QPainter& painter, const QColor& colour) {
    fill(painter, roundRect(17, 4, 14, 24, 7), colour);
    QPainterPath stand;
    stand.arcMoveTo(QRectF(11, 10, 26, 24), 180);
    stand.arcTo(QRectF(11, 10, 26, 24), 180, 180);
    stroke(painter, stand, colour, 3.5);
    stroke(painter, polyline({{24, 34}, {24, 41}}), colour, 3.5);
    stroke(painter, polyline({{16, 42}, {32, 42}}), colour, 3.5);
}

void speaker(QPainter& painter, const QColor& colour) {
    const QPainterPath body = polygon({{6, 18}, {14, 18}, {24, 9}, {24, 39}, {14, 30}, {6, 30}});
    painter.setPen(shapes::roundPen(colour, 2));
    painter.setBrush(colour);
    painter.drawPath(body);
    for (const qreal radius : {8.0, 15.0}) {
        QPainterPath wave;
        const QRectF box(24 - radius, 24 - radius, 2 * radius, 2 * radius);
        wave.arcMoveTo(box, -48);
        wave.arcTo(box, -48, 96);
        wave.translate(4, 0);
        stroke(painter, wave, colour, 3.5);
    }
}

void sync(QPainter& painter, const QColor& colour) {
    const QRectF box(9, 9, 30, 30);
    QPainterPath upper;
    upper.arcMoveTo(box, 20);
    upper.arcTo(box, 20, 140);
    QPainterPath lower;
    lower.arcMoveTo(box, 200);
    lower.arcTo(box, 200, 140);
    stroke(painter, upper, colour, 4);
    stroke(painter, lower, colour, 4);
    arrowHead(painter, upper.pointAtPercent(1.0), 105, colour);
    arrowHead(painter, lower.pointAtPercent(1.0), -75, colour);
}

void download(QPainter& painter, const QColor& colour) {
    stroke(painter, polyline({{24, 8}, {24, 30}}), colour, 4.5);
    stroke(painter, polyline({{15, 22}, {24, 31}, {33, 22}}), colour, 4.5);
    stroke(painter, polyline({{10, 32}, {10, 39}, {38, 39}, {38, 32}}), colour, 4.5);
}

void triangleDown(QPainter& painter, const QColor& colour) {
    painter.setPen(shapes::roundPen(colour, 3));
    painter.setBrush(colour);
    painter.drawPath(polygon({{13, 18}, {35, 18}, {24, 31}}));
}

void triangleUp(QPainter& painter, const QColor& colour) {
    painter.setPen(shapes::roundPen(colour, 3));
    painter.setBrush(colour);
    painter.drawPath(polygon({{13, 30}, {35, 30}, {24, 17}}));
}

void check(QPainter& painter, const QColor& colour) {
    stroke(painter, polyline({{12, 25}, {21, 34}, {37, 15}}), colour, 5.5);
}

void lock(QPainter& painter, const QColor& colour) {
    QPainterPath shackle;
    shackle.moveTo(16, 22);
    shackle.lineTo(16, 16);
    shackle.arcTo(QRectF(16, 8, 16, 16), 180, -180);
    shackle.lineTo(32, 22);
    stroke(painter, shackle, colour, 4);
    QPainterPath body = roundRect(10, 21, 28, 22, 4);
    body = body.subtracted(circle(24, 30, 3)).subtracted(roundRect(22.5, 30, 3, 7, 1.5));
    fill(painter, body, colour);
}

void phone(QPainter& painter, const QColor& colour) {
    QPainterPath handset = roundRect(13, 4, 22, 40, 5);
    handset = handset.subtracted(roundRect(16.5, 9, 15, 25, 1.5)).subtracted(circle(24, 39, 2.2));
    fill(painter, handset, colour);
}

void info(QPainter& painter, const QColor& colour) {
    QPainterPath ring = circle(24, 24, 19).subtracted(circle(24, 24, 15.5));
    fill(painter, ring.united(circle(24, 15, 2.8)).united(roundRect(21.5, 20, 5, 15, 2)), colour);
}

void book(QPainter& painter, const QColor& colour) {
    fill(painter, polygon({{5, 11}, {22.5, 15}, {22.5, 41}, {5, 37}}), colour);
    fill(painter, polygon({{43, 11}, {25.5, 15}, {25.5, 41}, {43, 37}}), colour);
}

void trash(QPainter& painter, const QColor& colour) {
    fill(painter, roundRect(8, 10, 32, 4.5, 2).united(roundRect(19, 5.5, 10, 6, 2)), colour);
    QPainterPath bin = polygon({{12, 17}, {36, 17}, {33.5, 43}, {14.5, 43}});
    bin = bin.subtracted(roundRect(18, 22, 3, 16, 1.5)).subtracted(roundRect(27, 22, 3, 16, 1.5));
    fill(painter, bin, colour);
}

void chat(QPainter& painter, const QColor& colour) {
    QPainterPath bubble = roundRect(5, 7, 38, 27, 9).united(polygon({{13, 30}, {12, 43}, {24, 32}}));
    bubble = bubble.subtracted(circle(15, 20.5, 2.8)).subtracted(circle(24, 20.5, 2.8));
    bubble = bubble.subtracted(circle(33, 20.5, 2.8));
    fill(painter, bubble, colour);
}

void search(QPainter& painter, const QColor& colour) {
    stroke(painter, circle(21, 21, 11), colour, 4.5);
    stroke(painter, polyline({{29.5, 29.5}, {40, 40}}), colour, 6);
}

void envelope(QPainter& painter, const QColor& colour) {
    stroke(painter, roundRect(6, 11, 36, 26, 3), colour, 3.5);
    stroke(painter, polyline({{8, 14}, {24, 27}, {40, 14}}), colour, 3.5);
}

void trophy(QPainter& painter, const QColor& colour) {
    QPainterPath cup;
    cup.moveTo(14, 7);
    cup.lineTo(34, 7);
    cup.lineTo(34, 17);
    cup.arcTo(QRectF(14, 7, 20, 22), 0, -180);
    cup.closeSubpath();
    fill(painter, cup, colour);
    QPainterPath handles;
    handles.addEllipse(QRectF(6, 10, 10, 10));
    handles.addEllipse(QRectF(32, 10, 10, 10));
    stroke(painter, handles, colour, 3);
    fill(painter, roundRect(21.5, 27, 5, 8, 1).united(roundRect(14, 35, 20, 6, 2)), colour);
}

void chart(QPainter& painter, const QColor& colour) {
    fill(painter, roundRect(9, 26, 7, 14, 2).united(roundRect(20.5, 17, 7, 23, 2)), colour);
    fill(painter, roundRect(32, 9, 7, 31, 2), colour);
    stroke(painter, polyline({{5, 43}, {43, 43}}), colour, 3);
}

void badge(QPainter& painter, const QColor& colour) {
    fill(painter, shapes::starPath({24, 25}, 20, 9), colour);
}

}  // namespace atlas::icons
