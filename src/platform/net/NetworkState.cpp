#include "platform/net/NetworkState.h"

#include <atomic>

#include "platform/net/private/Transport.h"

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
    const detail::Transport* transport = detail::Transport::instance();
    return transport && transport->hasRunningInterface();
}

void NetworkState::setForcedOffline(bool offline) { forcedOffline() = offline; }
bool NetworkState::isForcedOffline() { return forcedOffline(); }

}  // namespace platform
