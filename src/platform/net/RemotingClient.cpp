#include "platform/net/RemotingClient.h"

namespace platform {

std::unique_ptr<RemoteCall> RemotingClient::call(const QString& operation, const AmfValue& argument,
                                                 AnswerReader reader) const {
    std::unique_ptr<RemoteCall> call(new RemoteCall(_gatewayUrl, operation, std::move(reader)));
    call->send(argument);
    return call;
}

std::unique_ptr<RemoteCall> RemotingClient::call(const QString& operation, ArgumentBuilder build,
                                                 AnswerReader reader) const {
    std::unique_ptr<RemoteCall> call(new RemoteCall(_gatewayUrl, operation, std::move(reader)));
    call->sendBuilt(std::move(build));
    return call;
}

}  // namespace platform
