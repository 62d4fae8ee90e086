#include "data/ContentItems.h"

#include <QXmlStreamReader>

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

}  // namespace app
