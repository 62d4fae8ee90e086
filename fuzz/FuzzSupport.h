#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/log/Log.h"

namespace fuzz {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// One input as several files: the parts between NUL bytes, which well-formed XML text never holds.
inline QList<QByteArray> filesOf(const std::uint8_t* data, std::size_t size) {
    return bytesOf(data, size).split('\0');
}

// A unit's files in memory, "map.xml" the first part of the input.
inline QHash<QString, QByteArray> unitFiles(const QList<QByteArray>& parts) {
    return {{QStringLiteral("map.xml"), parts.value(0)}};
}

}  // namespace fuzz

// Each target is one source file, which includes this once. The readers log every refusal; at
// millions of inputs the log would be most of the work.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setLogSink([](const QString&) {});
    return 0;
}
