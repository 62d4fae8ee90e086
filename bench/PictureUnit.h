#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include "platform/storage/Storage.h"

// A unit folder holding one test of single-choice questions with three 600 x 400 picture options
// each, every picture a file of its own: question q has the id firstId + q.
inline void writePictureUnit(const QString& folder, int unitId, int testId, int questions, int firstId) {
    platform::Storage::makeDirs(folder + "/test");
    platform::Storage::makeDirs(folder + "/section");
    platform::Storage::makeDirs(folder + "/pic");
    QString section = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<section>\n";
    for (int q = 0; q < questions; ++q) {
        QStringList options;
        for (int o = 0; o < 3; ++o) {
            QImage picture(600, 400, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((q * 37 + o * 110) % 360, 150, 220));
            QPainter(&picture).fillRect(100, 100, 400, 200, Qt::white);
            const QString name = QStringLiteral("pic/q%1_%2.png").arg(q).arg(o);
            picture.save(folder + '/' + name);
            options << name;
        }
        section += QStringLiteral(
                       "  <item id=\"%1\" type=\"1001\" mp3=\"\" question=\"Which picture shows "
                       "number %2?\" record=\"A\" answer=\"%3\"/>\n")
                       .arg(firstId + q)
                       .arg(q + 1)
                       .arg(options.join('|'));
    }
    section += "</section>\n";
    platform::Storage::writeAll(folder + "/section/pictures.xml", section.toUtf8());
    platform::Storage::writeAll(
        folder + "/test/test.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<test>\n  <item name=\"看图选择\" "
        "type=\"1001\" url=\"section/pictures.xml\"/>\n</test>\n");
    platform::Storage::writeAll(
        folder + "/map.xml",
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map>\n  <item "
                       "id=\"%1\" unitId=\"%2\" name=\"pictures\" url=\"test/test.xml\"/>\n"
                       "</map>\n")
            .arg(testId)
            .arg(unitId)
            .toUtf8());
}
