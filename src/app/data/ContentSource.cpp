#include "data/ContentSource.h"

#include <QDir>

#include "platform/storage/Storage.h"

#include "manager/DataManager.h"
#include "util/Util.h"

namespace app {

ContentSource ContentSource::unit(int unitId) {
    return folder(DataManager::getResourceDir(unitId) + DataManager::getUnitResourceDir(unitId));
}

ContentSource ContentSource::folder(const QString& folder) {
    ContentSource source;
    source._folder = folder;
    return source;
}

ContentSource ContentSource::memory(QHash<QString, QByteArray> files) {
    ContentSource source;
    source._files = std::move(files);
    return source;
}

std::optional<QString> ContentSource::path(const QString& relative) const {
    if (_files) return std::nullopt;
    const QString path = _folder + '/' + relative;
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || !platform::Storage::isInside(_folder, path)) {
        debug("QuestionData: refused the content path \"" + relative + "\" of " + _folder);
        return std::nullopt;
    }
    return path;
}

std::optional<QByteArray> ContentSource::read(const QString& relative) const {
    if (_files) {
        const QString clean = QDir::cleanPath(relative);
        if (relative.isEmpty() || QDir::isAbsolutePath(relative) || clean == ".." || clean.startsWith("../")) {
            debug("QuestionData: refused the content path \"" + relative + "\" (in memory)");
            return std::nullopt;
        }
        auto found = _files->constFind(clean);
        if (found == _files->constEnd()) return std::nullopt;
        return *found;
    }
    const std::optional<QString> file = path(relative);
    if (!file || !platform::Storage::exists(*file)) return std::nullopt;
    return platform::Storage::readAll(*file);
}

}  // namespace app
