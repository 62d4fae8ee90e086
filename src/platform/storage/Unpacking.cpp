#include "platform/storage/Unpacking.h"

#include <utility>

namespace platform {

Unpacking::Unpacking(const QString& zipPath, const QString& folder, ZipArchive::UnpackOptions options)
    : _zipPath(zipPath), _folder(folder), _options(std::move(options)) {
    _options.cancelled = &_cancelled;
}

Unpacking::~Unpacking() {
    _cancelled = true;
    if (_worker.joinable()) _worker.join();
    // A result posted before the join is dropped with this object's pending events.
}

void Unpacking::start() {
    if (_running || _worker.joinable()) return;
    _running = true;
    _worker = std::thread([this] {
        ZipArchive::Result result = ZipArchive::unpack(_zipPath, _folder, _options);
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                _running = false;
                emit finished(result);  // last: a handler may destroy this object
            },
            Qt::QueuedConnection);
    });
}

}  // namespace platform
