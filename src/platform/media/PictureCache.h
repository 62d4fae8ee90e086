#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
#include <future>
#include <memory>

class QThreadPool;

namespace platform {

// Decoded pictures shared by path. A request starts the decoding on a worker thread at once and
// hands back a pending result that the UI thread takes when it shows the picture (waiting only for
// a decoding still under way). The most recently used pictures stay within a byte budget; a picture
// still shown lives on in the objects that show it. A file changed since it was decoded is decoded
// again.
class PictureCache final {
public:
    struct Picture {
        QImage image;  // null when the file could not be read
        QString error;
    };
    using Pending = std::shared_future<Picture>;

    static PictureCache& instance();
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    Pending request(const QString& path);
    // Decodes on the calling thread, for a caller that needs the picture now.
    static Picture decode(const QString& path);

    void setBudget(std::int64_t bytes) { _budget = bytes; }
    void clear();

private:
    struct Entry {
        Pending pending;
        std::int64_t stamp = 0;  // the file's modification time and size, to notice a changed file
        std::uint64_t lastUse = 0;
    };
    void trim();

    std::unique_ptr<QThreadPool> _workers;
    QHash<QString, Entry> _entries;
    std::int64_t _budget = 48LL * 1024 * 1024;
    std::uint64_t _uses = 0;
};

}  // namespace platform
