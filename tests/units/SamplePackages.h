#pragma once

#include <QDir>
#include <QString>

// The sample packages that tools/content builds and the gateway serves, by unit folder name.
inline QString samplePackageFile(const QString& unitFolder) {
    return QDir::cleanPath(QStringLiteral(ORVANE_FIXTURES_DIR "/../../tools/content/packages/") + unitFolder +
                           QStringLiteral(".zip"));
}
