#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

#include "platform/net/AmfValue.h"
#include "platform/net/private/Connection.h"

namespace platform {

struct RemoteCallResult {
    enum class Status { Ok, Fault };
    Status status = Status::Fault;
    // The service's answer; for a fault the fault record when the service sent one.
    AmfValue value;
    // Why the call failed: the service's fault text, an HTTP status, a transport error.
    QString faultText;

    bool ok() const { return status == Status::Ok; }
};

// One remote call on its own connection. Destroying the handle abandons the call: its answer, if one
// still comes, is dropped. finished is emitted once, last, so a handler may destroy the handle.
class RemoteCall final : public QObject {
    Q_OBJECT

public:
    ~RemoteCall() override;
    RemoteCall(const RemoteCall&) = delete;
    RemoteCall& operator=(const RemoteCall&) = delete;

    const QString& operation() const { return _operation; }
    bool isRunning() const { return _running; }
    // Closes the connection; no finished follows.
    void cancel();

signals:
    void finished(const platform::RemoteCallResult& result);

private:
    friend class RemotingClient;
    RemoteCall(const QUrl& gateway, const QString& operation, const AmfValue& argument);

    void onReplyFinished();
    void failLater(const QString& text);
    void finish(RemoteCallResult result);

    QString _operation;
    bool _running = true;
    detail::Connection _connection;
};

}  // namespace platform
