#pragma once

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "platform/storage/Storage.h"
#include "platform/storage/ZipArchive.h"

// The content the practice tests stand on: units of book 81 in the storage folder.
namespace practice_content {

inline QString unitFolder(int unitId) {
    return platform::Storage::storagePath(QStringLiteral("resource/curriculum_12_book_81_exercise_unit_") +
                                          QString::number(unitId));
}

inline void copyFolder(const QString& from, const QString& to) {
    QDir source(from);
    platform::Storage::makeDirs(to);
    for (const QString& name : source.entryList(QDir::Files))
        platform::Storage::copyFile(source.filePath(name), to + '/' + name);
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(source.filePath(name), to + '/' + name);
}

// Unit 1 from its sample package and unit 3 from the practice fixture (its odd courses).
inline void install() {
    const auto unpacked = platform::ZipArchive::unpack(
        QStringLiteral(ORVANE_FIXTURES_DIR
                       "/../../tools/content/packages/curriculum_12_book_81_exercise_unit_1.zip"),
        unitFolder(1));
    ASSERT_TRUE(unpacked.ok()) << unpacked.message.toStdString();
    copyFolder(QStringLiteral(ORVANE_FIXTURES_DIR "/practice/curriculum_12_book_81_exercise_unit_3"),
               unitFolder(3));
}

}  // namespace practice_content
