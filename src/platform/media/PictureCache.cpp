#include "platform/media/PictureCache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace platform {

namespace {
std::int64_t stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return -1;
    return info.lastModified().toMSecsSinceEpoch() * 1000003 + info.size();
}
}  // namespace

PictureCache& PictureCache::instance() {
    static PictureCache cache;
    return cache;
}

PictureCache::PictureCache() : _workers(std::make_unique<QThreadPool>()) {
    _workers->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
    // The cache outlives the application object, but a decoding reads image plugins that go with it:
    // a picture still decoding when the app closes must be done before then, not after.
    qAddPostRoutine([] { instance()._workers->waitForDone(); });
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

void PictureCache::request(const QString& path, const Receiver& receiver, Ready ready) {
    ++_pending;
    const std::int64_t stamp = stampOf(path);
    auto found = _entries.find(path);
    if (found != _entries.end() && found->stamp == stamp) {
        found->lastUse = ++_uses;
        if (found->picture)
            hand(receiver.ticket(), std::move(ready), found->picture);
        else
            found->waiting.push_back({receiver.ticket(), std::move(ready)});
        return;
    }
    Entry entry;
    entry.stamp = stamp;
    entry.lastUse = ++_uses;
    entry.decoding = ++_decodings;
    // Who waited for the file as it was waits for it as it is now.
    if (found != _entries.end()) entry.waiting = std::move(found->waiting);
    entry.waiting.push_back({receiver.ticket(), std::move(ready)});
    _entries.insert(path, std::move(entry));
    runOnWorker(
        _receiver, [path] { return std::make_shared<const Picture>(decode(path)); },
        [this, path, decoding = _decodings](std::shared_ptr<const Picture> picture) {
            decoded(path, decoding, std::move(picture));
        },
        _workers.get());
}

void PictureCache::decoded(const QString& path, std::uint64_t decoding,
                           std::shared_ptr<const Picture> picture) {
    auto found = _entries.find(path);
    if (found == _entries.end() || found->decoding != decoding) return;  // a newer decoding serves them
    found->picture = picture;
    std::vector<Waiter> waiting = std::move(found->waiting);
    found->waiting.clear();
    trim();
    // A ready handler may ask for more pictures or release other askers.
    for (Waiter& waiter : waiting) {
        --_pending;
        if (waiter.ticket.isWaited()) waiter.ready(*picture);
    }
}

void PictureCache::hand(Receiver::Ticket ticket, Ready ready, std::shared_ptr<const Picture> picture) {
    handToApplication(_receiver, [this, ticket = std::move(ticket), ready = std::move(ready),
                                  picture = std::move(picture)] {
        --_pending;
        if (ticket.isWaited()) ready(*picture);
    });
}

void PictureCache::trim() {
    std::vector<std::pair<std::uint64_t, QString>> ready;
    std::int64_t bytes = 0;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it) {
        if (!it->picture) continue;
        bytes += it->picture->image.sizeInBytes();
        ready.emplace_back(it->lastUse, it.key());
    }
    if (bytes <= _budget) return;
    std::sort(ready.begin(), ready.end());
    for (const auto& [use, path] : ready) {
        if (bytes <= _budget) break;
        bytes -= _entries.value(path).picture->image.sizeInBytes();
        _entries.remove(path);
    }
}

void PictureCache::clear() {
    // Pictures still being decoded keep their entries: their askers are still owed them.
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->picture)
            it = _entries.erase(it);
        else
            ++it;
    }
}

}  // namespace platform
