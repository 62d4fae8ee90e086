// The desktop's web views: Qt WebEngine's module where it loads and can start, else the text-only
// view.
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>

#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/native/desktop/DesktopModule.h"
#include "platform/native/desktop/DesktopWebView.h"
#include "platform/native/desktop/WebEngineModule.h"
#include "platform/net/NetworkState.h"

namespace platform {

WebEngineModule* loadWebEngineModule(const QStringList& files) {
    const auto entry = reinterpret_cast<WebEngineModuleEntry>(DesktopModule::entry(
        files, kWebEngineModuleEntry, QStringLiteral("web view"), QStringLiteral("pages show as text")));
    if (!entry) return nullptr;
    return entry(WebEngineHost{[](const QString& line) { log(line); }, &NetworkState::isForcedOffline});
}

namespace {
WebEngineModule* engine() {
    static WebEngineModule* const module = [] {
        WebEngineModule* loaded =
            loadWebEngineModule(DesktopModule::files(QStringLiteral("orvane_webengine")));
        if (loaded && !loaded->canStart()) {
            log(QStringLiteral(
                "web view: Qt WebEngine cannot start (no QtWebEngineProcess); pages show as text"));
            return static_cast<WebEngineModule*>(nullptr);
        }
        return loaded;
    }();
    return module;
}
}  // namespace

void WebView::prepareProcess() {
    // Qt WebEngine shares its graphics contexts with the widgets; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::unique_ptr<WebView> WebView::create(Stage* stage) {
    if (!stage) return nullptr;
    if (WebEngineModule* module = engine()) {
        const auto windows = stage->scene()->views();
        return module->create(windows.isEmpty() ? nullptr : windows.first());
    }
    return std::make_unique<DesktopWebView>(*stage);
}

}  // namespace platform
