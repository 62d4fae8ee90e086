#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <list>

#include <zip.h>

// Writes small zip files for the tests, hostile ones included (libzip stores names as given).
class ZipBuilder {
public:
    ZipBuilder& file(const QString& name, const QByteArray& content, bool link = false) {
        _entries.push_back({name, content, false, link});
        return *this;
    }
    // Deflated, for packages whose entries unpack to far more than they take.
    ZipBuilder& compressed(const QString& name, const QByteArray& content) {
        _entries.push_back({name, content, false, false, true});
        return *this;
    }
    ZipBuilder& folder(const QString& name) {
        _entries.push_back({name, {}, true, false});
        return *this;
    }

    // Entries are stored uncompressed, so a test can find and damage their bytes.
    bool write(const QString& path) const {
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) return false;
        for (const Entry& entry : _entries) {
            const QByteArray name = entry.name.toUtf8();
            if (entry.folder) {
                if (zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) < 0) return discard(archive);
                continue;
            }
            zip_source_t* source = zip_source_buffer(archive, entry.content.constData(),
                                                     static_cast<zip_uint64_t>(entry.content.size()), 0);
            const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
                return discard(archive);
            }
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
            if (entry.link)
                zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 0120777u << 16);
        }
        return zip_close(archive) == 0;
    }

private:
    struct Entry {
        QString name;
        QByteArray content;
        bool folder;
        bool link;
        bool deflate = false;
    };
    static bool discard(zip_t* archive) {
        zip_discard(archive);
        return false;
    }
    std::list<Entry> _entries;  // stable addresses: libzip reads the buffers when the archive closes
};
