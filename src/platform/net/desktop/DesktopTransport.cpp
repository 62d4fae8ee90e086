#include "platform/native/desktop/DesktopModule.h"
#include "platform/net/private/Transport.h"

namespace platform::detail {

Transport* Transport::instance() {
    static Transport* const transport = [] {
        const auto entry = reinterpret_cast<TransportEntry>(DesktopModule::entry(
            DesktopModule::files(QStringLiteral("orvane_network")), kTransportEntry,
            QStringLiteral("network"), QStringLiteral("no request reaches the network")));
        return entry ? entry() : nullptr;
    }();
    return transport;
}

}  // namespace platform::detail
