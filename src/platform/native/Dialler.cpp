#include "platform/native/Dialler.h"

#include "platform/log/Log.h"

namespace platform {

namespace {
Dialler::Handler& handler() {
    static Dialler::Handler current;
    return current;
}
}  // namespace

void Dialler::open(const QString& url) {
    log(QStringLiteral("dial: ") + url);
    if (handler())
        handler()(url);
    else
        openWithSystem(url);
}

void Dialler::setHandler(Handler replacement) {
    handler() = std::move(replacement);
}

}  // namespace platform
