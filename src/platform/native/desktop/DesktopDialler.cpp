#include <QDesktopServices>
#include <QUrl>

#include "platform/log/Log.h"
#include "platform/native/Dialler.h"

namespace platform {

// The simulator passes the address on to whatever the desktop has registered for "tel:".
void Dialler::openWithSystem(const QString& url) {
    if (!QDesktopServices::openUrl(QUrl(url))) log(QStringLiteral("no dialler for ") + url);
}

}  // namespace platform
