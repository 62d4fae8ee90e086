#pragma once

#include <QColor>

// One palette for every picture, taken from the app's own colour constants and style classes.
namespace atlas::palette {

inline const QColor blueDark{0x2A, 0x9E, 0xC3};
inline const QColor blueLight{0x5C, 0xC0, 0xE3};
// The deeper shades of blue, green, pink and orange where a label lies on them: white reads on them at
// 4.5:1.
inline const QColor blueDeep{0x1E, 0x7E, 0x9E};
inline const QColor blueDeeper{0x19, 0x6F, 0x8C};
inline const QColor blueMist{0xE3, 0xF3, 0xF9};
// Dark enough that the forms' pure red messages (#FF0000) read at 4.5:1 on it.
inline const QColor blueNight{0x04, 0x10, 0x3F};
inline const QColor green{0x1A, 0xBB, 0x9B};
inline const QColor greenDark{0x14, 0x96, 0x7C};
inline const QColor greenLight{0x56, 0xD3, 0xB8};
inline const QColor greenDeep{0x12, 0x84, 0x6E};
inline const QColor orange{0xFF, 0x99, 0x36};
inline const QColor orangeDeep{0xB8, 0x5C, 0x00};
inline const QColor pink{0xFD, 0x57, 0x6E};
inline const QColor pinkDeep{0xC8, 0x45, 0x57};
inline const QColor red{0xF2, 0x3B, 0x3B};
inline const QColor yellow{0xFF, 0xC4, 0x2E};
inline const QColor yellowPale{0xFF, 0xF3, 0xD1};
inline const QColor yellowDark{0xE8, 0x9E, 0x00};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor black{0x00, 0x00, 0x00};
inline const QColor grayLight{0xF7, 0xF7, 0xF8};
inline const QColor grayLine{0xE1, 0xE3, 0xE5};
// A progress bar's fill and caps: the blue half through over the grey of the bar, mixed in advance so
// that the parts can be opaque and meet without a seam.
inline const QColor progress{0x72, 0x79, 0x92};
inline const QColor gray{0xCF, 0xD1, 0xD2};
inline const QColor grayDark{0xA6, 0xA8, 0xAB};
inline const QColor grayText{0x5A, 0x5D, 0x61};

}  // namespace atlas::palette
