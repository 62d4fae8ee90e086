#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace app {

// Where the content readers take a unit's files from: its folder, as the app reads them, or files
// held in memory, so a test or a fuzz target feeds the readers without touching the disk.
class ContentSource final {
public:
    // The folder of a unit of the current study position.
    static ContentSource unit(int unitId);
    static ContentSource folder(const QString& folder);
    // Files by their paths relative to the unit folder.
    static ContentSource memory(QHash<QString, QByteArray> files);

    // The bytes of a content file; nothing (logged) when its path leaves the unit, nothing when it
    // is missing.
    std::optional<QByteArray> read(const QString& relative) const;
    // The path of a content file inside the folder, for the players; nothing for a path that leaves
    // it, and nothing for files in memory.
    std::optional<QString> path(const QString& relative) const;
    QString where() const { return _files ? QStringLiteral("(in memory)") : _folder; }

private:
    QString _folder;
    std::optional<QHash<QString, QByteArray>> _files;
};

}  // namespace app
