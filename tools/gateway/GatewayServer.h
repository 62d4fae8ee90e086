#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "FaultScript.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace gateway {

class GatewayService;

// What one client may cost the others.
struct GatewayLimits {
    std::size_t maxBodyBytes = 8 << 20;
    // Values a request may stand for, shared nodes counted at every reference.
    std::uint64_t maxValues = 500000;
    // The calls log keeps the last this many calls.
    std::size_t callsLogSize = 10000;
    // A client that sends nothing for this long is dropped.
    int readTimeoutMs = 2000;
};

// The HTTP side: the AMF gateway, the package files and the admin endpoints that tests script.
class GatewayServer final {
public:
    GatewayServer(GatewayService& service, FaultScript& faults, const QString& packagesDir,
                  GatewayLimits limits = {});
    GatewayServer(const GatewayServer&) = delete;
    GatewayServer& operator=(const GatewayServer&) = delete;

    void route(httplib::Server& server);

private:
    void answerGateway(const httplib::Request& request, httplib::Response& response);
    void servePackage(const QString& name, httplib::Response& response);
    void admin(const QString& what, const httplib::Request& request, httplib::Response& response);
    // The scripted delay, then the misbehaviours that replace the whole answer; true when one did.
    bool answerFault(const std::optional<Fault>& fault, httplib::Response& response, const char* garbage,
                     const char* garbageType) const;
    // A scripted "no answer": hold the request open until the client gives up or the gateway stops.
    void hold() const;

    GatewayService& _service;
    FaultScript& _faults;
    QString _packagesDir;
    GatewayLimits _limits;
    std::mutex _callsMutex;
    std::deque<QJsonObject> _calls;
};

}  // namespace gateway
