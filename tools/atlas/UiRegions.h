#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace atlas {

// One named region of the UI atlas: its size in design units (one pixel each) and how to draw it.
struct Region {
    QString name;
    int width = 0;
    int height = 0;
    std::function<void(QPainter&, const QRectF&)> draw;
};

// Every region the app names: the 79 that views ask for, the 38 declared besides, then the 100 frames of the
// progress ring "pro-a0" to "pro-a99".
std::vector<Region> uiRegions();

}  // namespace atlas
