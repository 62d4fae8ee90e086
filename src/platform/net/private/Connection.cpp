#include "platform/net/private/Connection.h"

#include <QCoreApplication>

namespace platform::detail {

namespace {
// The answer of every request when the transport did not load.
class Unreachable final : public TransportExchange {
public:
    explicit Unreachable(std::function<void()> finished) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = std::weak_ptr<int>(_alive), finished = std::move(finished)] {
                if (alive.lock() && finished) finished();
            },
            Qt::QueuedConnection);
    }

    int httpStatus() const override { return 0; }
    QString error() const override { return QStringLiteral("the network module is missing"); }
    qint64 contentLength() const override { return 0; }
    QByteArray read(qint64) override { return {}; }

private:
    std::shared_ptr<int> _alive = std::make_shared<int>();
};
}  // namespace

void Connection::send(const TransportRequest& request, TransportHandler handler) {
    close();
    if (Transport* transport = Transport::instance())
        _exchange = transport->send(request, std::move(handler));
    else
        _exchange = std::make_unique<Unreachable>(std::move(handler.finished));
}

}  // namespace platform::detail
