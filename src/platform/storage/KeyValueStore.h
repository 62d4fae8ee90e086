#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace platform {

// A small named store on the device that writes through at once (one JSON file per store).
class KeyValueStore final {
public:
    explicit KeyValueStore(const QString& name);

    QVariant value(const QString& key) const;  // invalid when missing
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void clear();

    // Folder of every store, under the storage folder.
    static QString folder();

private:
    void flush() const;

    QString _path;
    QJsonObject _data;
};

}  // namespace platform
