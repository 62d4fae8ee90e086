#include "platform/storage/KeyValueStore.h"

#include <QJsonDocument>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"

namespace platform {

QString KeyValueStore::folder() { return Storage::storagePath("kv"); }

KeyValueStore::KeyValueStore(const QString& name) {
    // Store names are ours, but keep them to one file name all the same.
    QString safe = name;
    safe.replace('/', '_').replace('\\', '_');
    _path = folder() + '/' + safe + ".json";
    if (auto bytes = Storage::readAll(_path)) {
        QJsonParseError error;
        QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
        if (doc.isObject())
            _data = doc.object();
        else
            log("key-value store " + name + " unreadable: " + error.errorString());
    }
}

QVariant KeyValueStore::value(const QString& key) const {
    auto it = _data.find(key);
    return it == _data.end() ? QVariant() : it->toVariant();
}

bool KeyValueStore::contains(const QString& key) const { return _data.contains(key); }

void KeyValueStore::setValue(const QString& key, const QVariant& value) {
    _data.insert(key, QJsonValue::fromVariant(value));
    flush();
}

void KeyValueStore::remove(const QString& key) {
    _data.remove(key);
    flush();
}

void KeyValueStore::clear() {
    _data = {};
    flush();
}

void KeyValueStore::flush() const {
    if (!Storage::writeAll(_path, QJsonDocument(_data).toJson(QJsonDocument::Compact)))
        log("key-value store write failed: " + _path);
}

}  // namespace platform
