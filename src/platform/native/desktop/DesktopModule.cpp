#include "platform/native/desktop/DesktopModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "platform/log/Log.h"

namespace platform {

QStringList DesktopModule::files(const QString& name) {
    const QString file = QStringLiteral(ORVANE_MODULE_PREFIX) + name + QStringLiteral(ORVANE_MODULE_SUFFIX);
    QStringList files;
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(ORVANE_MODULE_DIR)})
        files << QDir(folder).absoluteFilePath(file);
    files.removeDuplicates();
    return files;
}

QFunctionPointer DesktopModule::entry(const QStringList& files, const char* function, const QString& topic,
                                      const QString& without) {
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) continue;
        QLibrary library(file);
        if (!library.load()) {
            log(QStringLiteral("%1: cannot load %2; %3").arg(topic, library.errorString(), without));
            return nullptr;
        }
        if (QFunctionPointer found = library.resolve(function)) return found;
        log(QStringLiteral("%1: %2 has no %3; %4").arg(topic, file, QLatin1String(function), without));
        return nullptr;
    }
    log(QStringLiteral("%1: no module at %2; %3").arg(topic, files.join(QLatin1String(", ")), without));
    return nullptr;
}

}  // namespace platform
