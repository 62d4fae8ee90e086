#include "platform/net/RemoteCall.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <atomic>
#include <exception>
#include <utility>

#include "platform/log/Log.h"
#include "platform/net/AmfCodec.h"
#include "platform/net/NetworkState.h"

namespace platform {

namespace {
const QString kResponseUri = QStringLiteral("/1");

QString faultTextOf(const AmfValue& body) {
    for (const char* key : {"faultString", "description", "message", "faultDetail", "code", "faultCode"}) {
        QString text = body[key].toString();
        if (!text.isEmpty()) return text;
    }
    return body.isString() ? body.toString() : QStringLiteral("the service answered with a fault");
}

// What an answer body says of the call; touches nothing else, so it may run on a worker.
RemoteCallResult readAnswer(QByteArrayView body, const AnswerReader& reader) {
    RemoteCallResult result;
    try {
        auto decoded = AmfCodec::decodePacket(body);
        if (!decoded.ok()) result.faultText = QStringLiteral("unreadable answer: %1").arg(decoded.error);
        for (const AmfMessage& message : decoded.value.messages) {
            if (message.targetUri == kResponseUri + QStringLiteral("/onResult")) {
                result = {RemoteCallResult::Status::Ok, message.body, QString(), {}};
                break;
            }
            if (message.targetUri == kResponseUri + QStringLiteral("/onStatus")) {
                result = {RemoteCallResult::Status::Fault, message.body, faultTextOf(message.body), {}};
                break;
            }
        }
        if (decoded.ok() && result.faultText.isEmpty() && !result.ok())
            result.faultText = QStringLiteral("the answer holds no result for the call");
        // The decoded values go here too, where the reader is done with them.
        if (result.ok() && reader) result.read = reader(std::exchange(result.value, AmfValue()));
    } catch (const std::exception& e) {
        result = {RemoteCallResult::Status::Fault, AmfValue(),
                  QStringLiteral("unreadable answer: %1").arg(QString::fromUtf8(e.what())), {}};
    }
    return result;
}
}  // namespace

// The way back from the worker. call is written on the application thread only; the worker reads
// it just to drop a result that nobody takes there rather than on the application thread.
struct RemoteCall::Delivery {
    explicit Delivery(RemoteCall* to) : call(to) {}
    std::atomic<RemoteCall*> call;
};

RemoteCall::RemoteCall(const QUrl& gateway, const QString& operation, const AmfValue& argument,
                       AnswerReader reader)
    : _operation(operation), _reader(std::move(reader)) {
    // Only the address and the operation are logged: argument records carry passwords.
    logDetail(QStringLiteral("remoting %1 %2").arg(gateway.toDisplayString(QUrl::RemoveUserInfo), operation));
    if (NetworkState::isForcedOffline()) {
        failLater(QStringLiteral("the network is off"));
        return;
    }
    const QString scheme = gateway.scheme().toLower();
    if (!gateway.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failLater(QStringLiteral("the gateway address is not an http or https address"));
        return;
    }
    _connection.send({gateway, {{"Content-Type", "application/x-amf"}},
                      AmfCodec::encodePacket(AmfPacket::call(operation, argument, kResponseUri))},
                     {{}, [this] { onReplyFinished(); }});
}

RemoteCall::~RemoteCall() {
    if (_delivery) _delivery->call = nullptr;
}

void RemoteCall::cancel() {
    if (!_running) return;
    _running = false;
    if (_delivery) _delivery->call = nullptr;
    _connection.close();
}

void RemoteCall::failLater(const QString& text) {
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (_running) finish({RemoteCallResult::Status::Fault, AmfValue(), text, {}});
        },
        Qt::QueuedConnection);
}

void RemoteCall::onReplyFinished() {
    if (!_running || !_connection.isOpen()) return;
    RemoteCallResult result;
    if (const int status = _connection.httpStatus(); status && status != 200) {
        result.faultText = QStringLiteral("HTTP status %1").arg(status);
    } else if (const QString error = _connection.error(); !error.isEmpty()) {
        result.faultText = error;
    } else {
        const QByteArray body = _connection.read();
        if (body.size() >= kWorkerDecodeBytes) {
            decodeOnWorker(body);
            return;
        }
        result = readAnswer(body, _reader);
    }
    finish(std::move(result));
}

void RemoteCall::decodeOnWorker(const QByteArray& body) {
    _connection.close();
    _delivery = std::make_shared<Delivery>(this);
    QThreadPool::globalInstance()->start([delivery = _delivery, body, reader = _reader] {
        RemoteCallResult result = readAnswer(body, reader);
        if (!delivery->call) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [delivery, result = std::move(result)]() mutable {
                if (RemoteCall* call = delivery->call) call->finish(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void RemoteCall::finish(RemoteCallResult result) {
    _running = false;
    if (_delivery) _delivery->call = nullptr;
    _connection.close();
    if (!result.ok()) log(QStringLiteral("remoting %1 failed: %2").arg(_operation, result.faultText));
    emit finished(result);  // last: a handler may destroy this call
}

}  // namespace platform
