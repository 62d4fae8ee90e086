#pragma once

#include <memory>

#include "platform/net/private/Transport.h"

namespace platform::detail {

// One request on a connection of its own, so that a request that hangs never holds up another.
// Closing drops the answer; nothing is called back afterwards.
class Connection final {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes what was open first. Without a transport the request fails, later, as any other does.
    void send(const TransportRequest& request, TransportHandler handler);
    bool isOpen() const { return _exchange != nullptr; }
    // 0 until (or without) an HTTP answer.
    int httpStatus() const { return _exchange ? _exchange->httpStatus() : 0; }
    // Empty without a transport error.
    QString error() const { return _exchange ? _exchange->error() : QString(); }
    // 0 when the server gave none.
    qint64 contentLength() const { return _exchange ? _exchange->contentLength() : 0; }
    // Up to max bytes of the body that have come; all of them when max is negative.
    QByteArray read(qint64 max = -1) { return _exchange ? _exchange->read(max) : QByteArray(); }
    void close() { _exchange.reset(); }

private:
    std::unique_ptr<TransportExchange> _exchange;
};

}  // namespace platform::detail
