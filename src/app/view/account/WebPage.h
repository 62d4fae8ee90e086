#pragma once

#include <QRect>
#include <QString>
#include <memory>

namespace platform {
class DisplayObject;
class Stage;
class WebView;
}  // namespace platform

namespace app {

// The native web view of the service-agreement and join-class help pages: it lies below their
// header and lives until the page closes it or goes.
class WebPage final {
public:
    WebPage();
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // In device pixels: from 117 down (130 on iOS 7 and 8), the usable width and height.
    static QRect viewPort();

    // Opens the view on the address; without an address it adds the notice UNSET to `page`.
    void open(platform::Stage* stage, const QString& url, platform::DisplayObject* page);

    static inline const QString UNSET = QStringLiteral("页面地址未设置，暂时无法打开。");
    void close();
    platform::WebView* view() const { return _view.get(); }

    // Any touch on the back control leads to `screenId` at once; a tap also closes the view.
    void attachBack(platform::DisplayObject* back, const QString& screenId);

private:
    std::unique_ptr<platform::WebView> _view;
};

}  // namespace app
