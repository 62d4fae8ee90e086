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

}  // namespace app
