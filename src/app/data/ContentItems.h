#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace app {

// The children named "item" of a content file's root element, in document order, each with its
// attributes as texts. Nothing when the file is not well-formed XML; the reason goes to error.
using ContentItem = QHash<QString, QString>;
std::optional<QList<ContentItem>> parseContentItems(const QByteArray& bytes, QString* error = nullptr);

// Whether a folder holds a unit: a "map.xml" that the content readers read. Touches no app state,
// so an unpacking worker may ask it.
bool holdsReadableMap(const QString& folder, QString* why = nullptr);

}  // namespace app
