#pragma once

#include <QList>
#include <QString>
#include <cstdint>

struct zip;

namespace platform {

// A zip file opened for reading (libzip), and its safe unpacking into a folder.
class ZipArchive final {
public:
    struct Entry {
        QString name;           // as stored, "/" separated
        std::int64_t size = 0;  // unpacked bytes
        bool directory = false;
        bool link = false;
    };

    enum class Error {
        None,
        Unreadable,    // not a zip, or damaged beyond reading its directory
        HostileEntry,  // an absolute name, a name that leaves the folder, or a link
        NoSpace,       // the unpacked size does not fit in the free space
        BadEntry,      // an entry's data is damaged (checksum, size)
        WriteFailed,
    };
    struct Result {
        Error error = Error::None;
        QString message;
        bool ok() const { return error == Error::None; }
    };

    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return _zip != nullptr; }
    // Why the archive did not open.
    const QString& openError() const { return _openError; }
    const QList<Entry>& entries() const { return _entries; }
    std::int64_t unpackedSize() const;

    // Whether a stored name is safe to write below a folder: relative, no "..", no drive letter.
    static bool isSafeName(const QString& name);

    // Writes every entry below `folder` (created when missing); folder entries become folders. Nothing
    // is written when an entry is hostile or the entries do not fit in the free space.
    Result extractTo(const QString& folder);

    // Unpacks `zipPath` into `folder` as one step: into a temporary folder beside it, checked, then
    // renamed into place (replacing an older folder). On failure neither the temporary folder nor a
    // new `folder` remains.
    static Result unpack(const QString& zipPath, const QString& folder);

private:
    Result checkEntries(const QString& folder) const;
    Result extractEntry(int index, const QString& target);

    zip* _zip = nullptr;
    QString _path;
    QString _openError;
    QList<Entry> _entries;
};

}  // namespace platform
