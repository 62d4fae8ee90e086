// AMF answers as they come from the network: the packet decoder, then the conversion of every
// message body into the bus values that the app's callers read.
#include "manager/ServiceManager.h"
#include "platform/net/AmfCodec.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto packet = platform::AmfCodec::decodePacket(bytes);
    if (packet.ok()) {
        for (const auto& message : packet.value.messages) (void)app::ServiceManager::toVariant(message.body);
        for (const auto& header : packet.value.headers) (void)app::ServiceManager::toVariant(header.value);
    }
    // The same bytes as one AMF3 value, the codec's other entry.
    auto value = platform::AmfCodec::decodeAmf3(bytes);
    if (value.ok()) (void)app::ServiceManager::toVariant(value.value);
    return 0;
}
