#pragma once

#include <QString>

namespace httplib {
class Server;
}

namespace gateway {

// The web pages the app shows in its web view, under "/web/": the files of one folder, by plain
// names only (letters, digits, "-" and "_", one known extension), so no request leaves the folder.
void routeWebPages(httplib::Server& server, const QString& folder);

}  // namespace gateway
