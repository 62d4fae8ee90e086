#include "support/Contrast.h"

#include <cmath>

namespace testing_support {

namespace {
double luminance(QColor colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
}  // namespace

double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Ink inkOn(const QImage& shot, const QRect& box, QPoint ground) {
    Ink ink;
    ink.ground = shot.pixelColor(ground);
    ink.ink = ink.ground;
    const QRect area = box & shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            const double ratio = contrast(pixel, ink.ground);
            if (ratio > ink.ratio) {
                ink.ratio = ratio;
                ink.ink = pixel;
            }
        }
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distance(shot.pixelColor(x, y), ink.ink) < 48) ink.extent |= QRect(x, y, 1, 1);
    return ink;
}

}  // namespace testing_support
