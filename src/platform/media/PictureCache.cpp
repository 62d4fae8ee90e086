#include "platform/media/PictureCache.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::int64_t stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return -1;
    return info.lastModified().toMSecsSinceEpoch() * 1000003 + info.size();
}

bool isReady(const PictureCache::Pending& pending) {
    return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}  // namespace

PictureCache& PictureCache::instance() {
    static PictureCache cache;
    return cache;
}

PictureCache::PictureCache() : _workers(std::make_unique<QThreadPool>()) {
    _workers->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
}

PictureCache::~PictureCache() {
    _workers->waitForDone();
}

PictureCache::Picture PictureCache::decode(const QString& path) {
    QImageReader reader(path);
    Picture result;
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = reader.errorString();
        return result;
    }
    // The two formats the raster engine copies without converting.
    const bool alpha = image.hasAlphaChannel();
    result.image =
        std::move(image).convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return result;
}

PictureCache::Pending PictureCache::request(const QString& path) {
    const std::int64_t stamp = stampOf(path);
    auto found = _entries.find(path);
    if (found != _entries.end() && found->stamp == stamp) {
        found->lastUse = ++_uses;
        return found->pending;
    }
    auto promise = std::make_shared<std::promise<Picture>>();
    Entry entry;
    entry.pending = promise->get_future().share();
    entry.stamp = stamp;
    entry.lastUse = ++_uses;
    _entries.insert(path, entry);
    _workers->start([promise, path] { promise->set_value(decode(path)); });
    trim();
    return entry.pending;
}

void PictureCache::trim() {
    std::vector<std::pair<std::uint64_t, QString>> ready;
    std::int64_t bytes = 0;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it) {
        if (!isReady(it->pending)) continue;
        bytes += it->pending.get().image.sizeInBytes();
        ready.emplace_back(it->lastUse, it.key());
    }
    if (bytes <= _budget) return;
    std::sort(ready.begin(), ready.end());
    for (const auto& [use, path] : ready) {
        if (bytes <= _budget) break;
        bytes -= _entries.value(path).pending.get().image.sizeInBytes();
        _entries.remove(path);
    }
}

void PictureCache::clear() {
    _entries.clear();
}

}  // namespace platform
