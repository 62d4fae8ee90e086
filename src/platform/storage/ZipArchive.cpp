#include "platform/storage/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include "platform/storage/Storage.h"

namespace platform {

namespace {
constexpr std::uint32_t kTypeMask = 0170000;
constexpr std::uint32_t kLink = 0120000;
constexpr std::uint32_t kDirectory = 0040000;

QString libzipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

ZipArchive::Result failure(ZipArchive::Error error, const QString& message) {
    return {error, message};
}
}  // namespace

ZipArchive::ZipArchive(const QString& path) : _path(path) {
    int code = 0;
    _zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!_zip) {
        _openError = libzipError(code);
        return;
    }
    const zip_int64_t count = zip_get_num_entries(_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(_zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME)) {
            _openError = QStringLiteral("entry %1 cannot be read: %2").arg(i).arg(zip_strerror(_zip));
            zip_discard(_zip);
            _zip = nullptr;
            _entries.clear();
            return;
        }
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<std::int64_t>(stat.size) : 0;
        entry.directory = entry.name.endsWith('/');
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(_zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes) ==
                0 &&
            system == ZIP_OPSYS_UNIX) {
            const std::uint32_t type = (attributes >> 16) & kTypeMask;
            entry.link = type == kLink;
            entry.directory = entry.directory || type == kDirectory;
        }
        _entries.append(entry);
    }
}

ZipArchive::~ZipArchive() {
    if (_zip) zip_discard(_zip);
}

std::int64_t ZipArchive::unpackedSize() const {
    std::int64_t total = 0;
    for (const Entry& entry : _entries) total += entry.size;
    return total;
}

bool ZipArchive::isSafeName(const QString& name) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    QString path = name;
    path.replace('\\', '/');
    if (path.isEmpty() || path.startsWith('/') || drive.match(path).hasMatch()) return false;
    for (const QString& part : path.split('/'))
        if (part == QLatin1String("..")) return false;
    return true;
}

ZipArchive::Result ZipArchive::checkEntries(const QString& folder) const {
    for (const Entry& entry : _entries) {
        if (entry.link) return failure(Error::HostileEntry, "a link entry: " + entry.name);
        if (!isSafeName(entry.name) || !Storage::isInside(folder, folder + '/' + entry.name))
            return failure(Error::HostileEntry, "an entry outside the folder: " + entry.name);
    }
    const std::int64_t needed = unpackedSize();
    const std::int64_t available = Storage::freeSpace(folder);
    if (needed > available)
        return failure(Error::NoSpace,
                       QStringLiteral("%1 bytes to unpack, %2 free").arg(needed).arg(available));
    return {};
}

ZipArchive::Result ZipArchive::extractEntry(int index, const QString& target) {
    const Entry& entry = _entries.at(index);
    zip_file_t* file = zip_fopen_index(_zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) return failure(Error::BadEntry, entry.name + ": " + zip_strerror(_zip));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zip_fclose(file);
        return failure(Error::WriteFailed, target + ": " + out.errorString());
    }
    Result result;
    std::int64_t total = 0;
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            result = failure(Error::BadEntry, entry.name + ": " + zip_file_strerror(file));
            break;
        }
        if (n == 0) break;
        total += n;
        if (total > entry.size) {
            result = failure(Error::BadEntry, entry.name + ": more data than its stated size");
            break;
        }
        if (out.write(buffer, n) != n) {
            result = failure(Error::WriteFailed, target + ": " + out.errorString());
            break;
        }
    }
    const int closed = zip_fclose(file);
    if (result.ok() && closed != 0)
        result = failure(Error::BadEntry, entry.name + ": " + libzipError(closed));
    if (result.ok() && total != entry.size) result = failure(Error::BadEntry, entry.name + ": truncated");
    if (result.ok() && !out.flush()) result = failure(Error::WriteFailed, target + ": " + out.errorString());
    return result;
}

ZipArchive::Result ZipArchive::extractTo(const QString& folder) {
    if (!isOpen()) return failure(Error::Unreadable, _path + ": " + _openError);
    if (!Storage::makeDirs(folder)) return failure(Error::WriteFailed, "cannot create " + folder);
    if (Result checked = checkEntries(folder); !checked.ok()) return checked;
    for (int i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries.at(i);
        QString name = entry.name;
        name.replace('\\', '/');
        const QString target = QDir::cleanPath(folder + '/' + name);
        if (entry.directory) {
            if (!Storage::makeDirs(target)) return failure(Error::WriteFailed, "cannot create " + target);
            continue;
        }
        if (!Storage::makeDirs(QFileInfo(target).absolutePath()))
            return failure(Error::WriteFailed, "cannot create the folder of " + target);
        if (Result written = extractEntry(i, target); !written.ok()) return written;
    }
    return {};
}

ZipArchive::Result ZipArchive::unpack(const QString& zipPath, const QString& folder) {
    ZipArchive archive(zipPath);
    if (!archive.isOpen()) return failure(Error::Unreadable, zipPath + ": " + archive.openError());
    const QString temporary = folder + QStringLiteral(".unpacking");
    Storage::removeRecursive(temporary);  // left by an interrupted run
    Result result = archive.extractTo(temporary);
    if (result.ok()) {
        // The folder counts as complete only once it is in place under its own name.
        if (Storage::exists(folder) && !Storage::removeRecursive(folder))
            result = failure(Error::WriteFailed, "cannot replace " + folder);
        else if (!Storage::rename(temporary, folder))
            result = failure(Error::WriteFailed, "cannot rename " + temporary + " to " + folder);
    }
    if (!result.ok()) Storage::removeRecursive(temporary);
    return result;
}

}  // namespace platform
