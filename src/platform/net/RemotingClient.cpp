#include "platform/net/RemotingClient.h"

namespace platform {

std::unique_ptr<RemoteCall> RemotingClient::call(const QString& operation, const AmfValue& argument) const {
    return std::unique_ptr<RemoteCall>(new RemoteCall(_gatewayUrl, operation, argument));
}

}  // namespace platform
