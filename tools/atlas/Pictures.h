#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The packaged pictures outside the atlas: launch images, book covers and the default avatar.
namespace atlas::pictures {

inline const QString kFontFamily = QStringLiteral("WenQuanYi Micro Hei");

// The launch picture at the 640 : 920 aspect that start-up always draws it at.
QImage launchImage(QSize size);
// A square cover, as the book grid shows it (260 x 260).
QImage bookCover(const QString& title, const QString& series, const QString& edition, int position,
                 bool senior);
QImage defaultAvatar();

}  // namespace atlas::pictures
