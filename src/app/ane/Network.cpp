#include "ane/Network.h"

#include "platform/net/NetworkState.h"

#include "util/Util.h"

namespace app {

bool Network::isConnected() {
    bool connected = platform::NetworkState::isConnected();
    trace(QStringLiteral("result:") + (connected ? "true" : "false"));
    return connected;
}

}  // namespace app
