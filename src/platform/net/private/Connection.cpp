#include "platform/net/private/Connection.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace platform::detail {

QNetworkAccessManager* Connection::open() {
    close();
    _manager = new QNetworkAccessManager();
    return _manager;
}

QNetworkReply* Connection::get(const QNetworkRequest& request) {
    _reply = open()->get(request);
    return _reply;
}

QNetworkReply* Connection::post(const QNetworkRequest& request, const QByteArray& body) {
    _reply = open()->post(request, body);
    return _reply;
}

QNetworkReply* Connection::reply() const {
    return _reply;
}

void Connection::close() {
    if (_reply) {
        _reply->disconnect();
        if (_reply->isRunning()) _reply->abort();
        _reply->deleteLater();
    }
    _reply = nullptr;
    // Later, not now: this may run inside one of the manager's own signals.
    if (_manager) _manager->deleteLater();
    _manager = nullptr;
}

}  // namespace platform::detail
