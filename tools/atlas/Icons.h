#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// Line and solid icons, each drawn on a 48 x 48 grid in one colour; drawAt scales the grid into a box.
namespace atlas::icons {

using Icon = void (*)(QPainter&, const QColor&);

void drawAt(QPainter& painter, const QRectF& box, Icon icon, const QColor& colour);

void home(QPainter& painter, const QColor& colour);
void practice(QPainter& painter, const QColor& colour);
void setting(QPainter& painter, const QColor& colour);
void group(QPainter& painter, const QColor& colour);
void person(QPainter& painter, const QColor& colour);
void chevronLeft(QPainter& painter, const QColor& colour);
void chevronRight(QPainter& painter, const QColor& colour);
void arrowLeft(QPainter& painter, const QColor& colour);
void play(QPainter& painter, const QColor& colour);
void pause(QPainter& painter, const QColor& colour);
void stop(QPainter& painter, const QColor& colour);
void microphone(QPainter& painter, const QColor& colour);
void speaker(QPainter& painter, const QColor& colour);
void sync(QPainter& painter, const QColor& colour);
void download(QPainter& painter, const QColor& colour);
void triangleDown(QPainter& painter, const QColor& colour);
void triangleUp(QPainter& painter, const QColor& colour);
void check(QPainter& painter, const QColor& colour);
void lock(QPainter& painter, const QColor& colour);
void phone(QPainter& painter, const QColor& colour);
void info(QPainter& painter, const QColor& colour);
void book(QPainter& painter, const QColor& colour);
void trash(QPainter& painter, const QColor& colour);
void chat(QPainter& painter, const QColor& colour);
void search(QPainter& painter, const QColor& colour);
void envelope(QPainter& painter, const QColor& colour);
void trophy(QPainter& painter, const QColor& colour);
void chart(QPainter& painter, const QColor& colour);
void badge(QPainter& painter, const QColor& colour);

}  // namespace atlas::icons
