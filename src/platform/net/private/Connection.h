#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::detail {

// One request on a connection of its own: a manager per request, so that a request that hangs
// never holds up another. Closing drops the answer; nothing is called back afterwards.
class Connection final {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QNetworkReply* get(const QNetworkRequest& request);
    QNetworkReply* post(const QNetworkRequest& request, const QByteArray& body);
    QNetworkReply* reply() const;
    void close();

private:
    QNetworkAccessManager* open();

    QNetworkAccessManager* _manager = nullptr;
    QPointer<QNetworkReply> _reply;
};

}  // namespace platform::detail
