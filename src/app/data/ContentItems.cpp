#include "data/ContentItems.h"

#include <QXmlStreamReader>

#include "platform/storage/Storage.h"

namespace app {

std::optional<QList<ContentItem>> parseContentItems(const QByteArray& bytes, QString* error) {
    QList<ContentItem> items;
    QXmlStreamReader xml(QString::fromUtf8(bytes));
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("item")) {
                ContentItem item;
                for (const QXmlStreamAttribute& attribute : xml.attributes())
                    item.insert(attribute.name().toString(), attribute.value().toString());
                items.append(item);
            }
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        if (error) *error = xml.errorString();
        return std::nullopt;
    }
    return items;
}

bool holdsReadableMap(const QString& folder, QString* why) {
    const std::optional<QByteArray> bytes = platform::Storage::readAll(folder + QStringLiteral("/map.xml"));
    if (!bytes) {
        if (why) *why = QStringLiteral("the package holds no map.xml");
        return false;
    }
    QString error;
    if (!parseContentItems(*bytes, &error)) {
        if (why) *why = QStringLiteral("the package's map.xml is not well-formed XML: ") + error;
        return false;
    }
    return true;
}

}  // namespace app
