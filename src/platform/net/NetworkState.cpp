#include "platform/net/NetworkState.h"

#include <QNetworkInterface>
#include <atomic>

namespace platform {

namespace {
// Read by the web engine's request filter too.
std::atomic<bool>& forcedOffline() {
    static std::atomic<bool> offline{false};
    return offline;
}
}  // namespace

bool NetworkState::isConnected() {
    if (forcedOffline()) return false;
    // The loopback gateway counts: a desktop simulator talks to it even without a real network.
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)) return true;
    }
    return false;
}

void NetworkState::setForcedOffline(bool offline) { forcedOffline() = offline; }
bool NetworkState::isForcedOffline() { return forcedOffline(); }

}  // namespace platform
