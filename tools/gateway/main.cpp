// A stand-in for the remote service on a loopback port: the AMF gateway with its own SQLite, the unit
// packages, and admin endpoints through which tests script faults.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <csignal>
#include <cstdio>

#include <httplib.h>

#include "platform/time/Clock.h"

#include "Database.h"
#include "FaultScript.h"
#include "GatewayServer.h"
#include "GatewayService.h"
#include "SampleData.h"
#include "WebPages.h"

namespace {

// Stops at the first entry that does not parse. Entries before it have already been added to
// faults, so a caller must not go on with the script after false; main exits.
bool loadFaults(const QString& path, gateway::FaultScript& faults, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // Text that is not a JSON object, or has no "faults" array, gives an empty list here: the loop
    // is skipped and the result is true with no faults added.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& item : root.value(QStringLiteral("faults")).toArray()) {
        auto fault = gateway::FaultScript::parse(item.toObject(), error);
        if (!fault) return false;
        faults.add(*fault);
    }
    return true;
}

// Returns the exit code so that main can report and leave in one statement. The text goes to
// stderr, which leaves stdout to the PORT line.
int fail(const QString& text) {
    std::fprintf(stderr, "gateway: %s\n", text.toUtf8().constData());
    return 1;
}

}  // namespace

// Each step needs the ones before it: options, limits, database, bound port, service, seeding,
// faults, routes, and only then listening. Any failure before listening ends the process with code
// 1.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the gateway
    platform::Clock::instance();    // the clock lives on this thread, before any request thread asks it

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback stand-in for the Orvane remote service."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port; 0 picks a free one."),
                                  QStringLiteral("n"), QStringLiteral("8765"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("SQLite file; in memory when not given."),
                                QStringLiteral("path"), QStringLiteral(":memory:"));
    const QCommandLineOption packages(QStringLiteral("packages"),
                                      QStringLiteral("Folder of the unit packages served at /packages/."),
                                      QStringLiteral("dir"));
    // Seeding is asked for by this flag or by --sample-file; the flag alone uses that option's
    // default path.
    const QCommandLineOption sample(QStringLiteral("sample"),
                                    QStringLiteral("Seed the sample accounts and schools."));
    const QCommandLineOption sampleFile(QStringLiteral("sample-file"), QStringLiteral("Sample data to seed."),
                                        QStringLiteral("path"), QStringLiteral(ORVANE_GATEWAY_SAMPLE));
    const QCommandLineOption regions(
        QStringLiteral("regions"),
        QStringLiteral("Database with the seeded region table (area) for the sample."),
        QStringLiteral("path"));
    const QCommandLineOption faultsFile(
        QStringLiteral("faults"), QStringLiteral("JSON file of scripted faults."), QStringLiteral("path"));
    const QCommandLineOption web(QStringLiteral("web"),
                                 QStringLiteral("Folder of the web pages served at /web/."),
                                 QStringLiteral("dir"), QStringLiteral(ORVANE_GATEWAY_WEB));
    // The defaults are turned into option texts and parsed back below, so a limit that is not
    // given passes the same check as one that is.
    const gateway::GatewayLimits defaults;
    const QCommandLineOption maxBody(QStringLiteral("max-body"), QStringLiteral("Largest request body, bytes."),
                                     QStringLiteral("n"), QString::number(defaults.maxBodyBytes));
    const QCommandLineOption maxValues(QStringLiteral("max-values"),
                                       QStringLiteral("Most values a request may hold."), QStringLiteral("n"),
                                       QString::number(defaults.maxValues));
    const QCommandLineOption callsLog(QStringLiteral("calls-log"),
                                      QStringLiteral("Calls kept for /admin/calls (the last ones)."),
                                      QStringLiteral("n"), QString::number(defaults.callsLogSize));
    const QCommandLineOption readTimeout(QStringLiteral("read-timeout-ms"),
                                         QStringLiteral("Drop a client that sends nothing for this long."),
                                         QStringLiteral("ms"), QString::number(defaults.readTimeoutMs));
    parser.addOptions({port, host, db, packages, sample, sampleFile, regions, faultsFile, maxBody, maxValues,
                       callsLog, readTimeout, web});
    // Handles --help and unknown options by ending the process itself, so the code below sees only
    // known options.
    parser.process(application);

    bool portOk = false;
    const int requestedPort = parser.value(port).toInt(&portOk);
    if (!portOk || requestedPort < 0 || requestedPort > 65535) return fail(QStringLiteral("bad --port"));

    gateway::GatewayLimits limits;
    bool limitsOk = true;
    // Reads one limit and records failure in limitsOk instead of returning, so one check after all
    // four reads is enough. Once false, limitsOk stays false, whatever the later options hold.
    auto positive = [&](const QCommandLineOption& option) {
        bool ok = false;
        const qulonglong value = parser.value(option).toULongLong(&ok);
        limitsOk = limitsOk && ok && value > 0;
        return value;
    };
    limits.maxBodyBytes = positive(maxBody);
    limits.maxValues = positive(maxValues);
    limits.callsLogSize = positive(callsLog);
    // The cap of one hour is applied before the cast, so a huge value cannot overflow int:
    // 5000000000 becomes 3600000. A zero or unreadable value is still refused below.
    limits.readTimeoutMs = int(std::min<qulonglong>(positive(readTimeout), 3600000));
    if (!limitsOk) return fail(QStringLiteral("bad limit: each must be a positive number"));

    gateway::Database database(parser.value(db));
    if (!database.isOpen()) return fail(QStringLiteral("cannot open the database"));

    httplib::Server server;
    // Binding comes before the service is built because the base URL needs the real port. With
    // --port 0 the system might pick 49731, and the URL then ends in :49731, not :0.
    const std::string address = parser.value(host).toStdString();
    int boundPort = requestedPort;
    if (requestedPort == 0)
        boundPort = server.bind_to_any_port(address);
    else if (!server.bind_to_port(address, requestedPort))
        boundPort = -1;
    // Both ways of binding report failure as a value that is not positive, so one test covers
    // them.
    if (boundPort <= 0)
        return fail(QStringLiteral("cannot listen on %1:%2").arg(parser.value(host)).arg(requestedPort));

    const QString baseUrl = QStringLiteral("http://%1:%2").arg(parser.value(host)).arg(boundPort);
    gateway::GatewayService service(database, parser.value(packages), baseUrl);
    if (!service.createSchema()) return fail(QStringLiteral("cannot create the schema"));
    // A stored database that already holds data is not seeded twice.
    if ((parser.isSet(sample) || parser.isSet(sampleFile)) && service.isFresh()) {
        QString error;
        if (!gateway::seedSample(service, parser.value(sampleFile), parser.value(regions), &error))
            return fail(error);
    }
    gateway::FaultScript faults;
    if (parser.isSet(faultsFile)) {
        // A bad script ends the start-up here, before the PORT line is printed.
        QString error;
        if (!loadFaults(parser.value(faultsFile), faults, &error)) return fail(error);
    }

    // The service, faults and routes are locals of main, so they stay alive until
    // listen_after_bind returns.
    gateway::GatewayServer routes(service, faults, parser.value(packages), limits);
    routes.route(server);
    gateway::routeWebPages(server, parser.value(web));
    // One request per connection, and enough threads for requests that are scripted to hang and for
    // stalled clients until their read time-out drops them.
    server.set_keep_alive_max_count(1);
    // The server calls this factory when listening starts and then owns the pool, so it must be
    // set before listen_after_bind and nothing here deletes the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(256); };

    // Prints the port really bound, which a caller that passed 0 has no other way to learn from
    // the options.
    std::printf("PORT %d\n", boundPort);
    // Stdout is buffered when it goes to a pipe, and the next call blocks; without the flush a
    // waiting parent process would not see the line.
    std::fflush(stdout);
    // Blocks while the server runs; the exit code is 0 after a normal stop and 1 when listening
    // fails.
    return server.listen_after_bind() ? 0 : 1;
}
