#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/net/AmfValue.h"

namespace platform {

struct AmfHeader {
    QString name;
    bool mustUnderstand = false;
    AmfValue value;
};

struct AmfMessage {
    QString targetUri;
    QString responseUri;
    AmfValue body;
};

// One remoting packet: AMF0 framing whose header and body values travel as AMF3.
struct AmfPacket {
    std::uint16_t version = 3;
    std::vector<AmfHeader> headers;
    std::vector<AmfMessage> messages;

    // A call of one operation with one argument; its answer comes back to responseUri.
    static AmfPacket call(const QString& operation, const AmfValue& argument,
                          const QString& responseUri = QStringLiteral("/1"));
    // The answer to a call: a result ("<responseUri>/onResult") or a fault ("<responseUri>/onStatus").
    static AmfPacket answer(const QString& responseUri, const AmfValue& value, bool fault);
};

}  // namespace platform
