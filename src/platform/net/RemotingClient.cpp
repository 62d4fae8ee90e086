#include "platform/net/RemotingClient.h"

namespace platform {

std::unique_ptr<RemoteCall> RemotingClient::call(const QString& operation, const AmfValue& argument,
                                                 AnswerReader reader) const {
    return std::unique_ptr<RemoteCall>(new RemoteCall(_gatewayUrl, operation, argument, std::move(reader)));
}

}  // namespace platform
