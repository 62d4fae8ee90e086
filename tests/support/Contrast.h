#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace testing_support {

// The WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(QColor a, QColor b);

// A label as a screenshot shows it: the colour of its ground, the colour of the pixel in its box most
// unlike the ground (the glyphs' solid ink) and where that ink lies.
struct Ink {
    QColor ground;
    QColor ink;
    QRect extent;  // the pixels of the box within a small distance of the ink's colour
    double ratio = 1;
};
Ink inkOn(const QImage& shot, const QRect& box, QPoint ground);

}  // namespace testing_support
