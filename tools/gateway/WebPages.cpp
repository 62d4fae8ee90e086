/*
 * Serves single files from one folder over HTTP GET: the handler checks the requested name against
 * a pattern, reads the file afresh on each request and picks the content type from its ending.
 */
#include "WebPages.h"

#include <QFile>
#include <QRegularExpression>

#include <httplib.h>

namespace gateway {

namespace {
const char* contentType(const QString& name) {
    if (name.endsWith(QLatin1String(".html"))) return "text/html; charset=utf-8";
    if (name.endsWith(QLatin1String(".css"))) return "text/css; charset=utf-8";
    if (name.endsWith(QLatin1String(".js"))) return "text/javascript; charset=utf-8";
    if (name.endsWith(QLatin1String(".svg"))) return "image/svg+xml";
    // Only png is left here, since the handler's pattern admits no ending beyond these five.
    return "image/png";
}
}  // namespace

void routeWebPages(httplib::Server& server, const QString& folder) {
    server.Get(R"(/web/([^/]+))", [folder](const httplib::Request& request, httplib::Response& response) {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+\\.(html|css|js|svg|png)$"));
        const QString name = QString::fromStdString(request.matches[1]);
        QFile file(folder + QLatin1Char('/') + name);
        // The name is tested first, so open never runs for a refused name; an unreadable file gets
        // the same 404.
        if (!plain.match(name).hasMatch() || !file.open(QIODevice::ReadOnly)) {
            response.status = 404;
            response.set_content("<html><body><h1>404</h1></body></html>", "text/html; charset=utf-8");
            return;
        }
        const QByteArray body = file.readAll();
        response.set_content(body.constData(), std::size_t(body.size()), contentType(name));
    });
}

}  // namespace gateway
