// The desktop's web views: Qt WebEngine's module where it loads and can start, else the text-only
// view.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLibrary>

#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/native/desktop/DesktopWebView.h"
#include "platform/native/desktop/WebEngineModule.h"
#include "platform/net/NetworkState.h"

namespace platform {

WebEngineModule* loadWebEngineModule(const QStringList& files) {
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) continue;
        QLibrary library(file);
        if (!library.load()) {
            log(QStringLiteral("web view: cannot load %1; pages show as text").arg(library.errorString()));
            return nullptr;
        }
        auto entry = reinterpret_cast<WebEngineModuleEntry>(library.resolve(kWebEngineModuleEntry));
        if (!entry) {
            log(QStringLiteral("web view: %1 is not the web engine module; pages show as text").arg(file));
            return nullptr;
        }
        return entry(WebEngineHost{[](const QString& line) { log(line); }, &NetworkState::isForcedOffline});
    }
    log(QStringLiteral("web view: no Qt WebEngine module at %1; pages show as text")
            .arg(files.join(QLatin1String(", "))));
    return nullptr;
}

namespace {
// The module sits beside the app; test programs and benches find it in the build's folder.
WebEngineModule* engine() {
    static WebEngineModule* const module = [] {
        QStringList files;
        for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(ORVANE_MODULE_DIR)})
            files << QDir(folder).absoluteFilePath(QStringLiteral(ORVANE_WEBENGINE_MODULE));
        files.removeDuplicates();
        WebEngineModule* loaded = loadWebEngineModule(files);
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
