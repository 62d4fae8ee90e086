#pragma once

#if ORVANE_WEBENGINE

#include <QImage>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/native/WebView.h"

class QGraphicsView;
class QLabel;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace platform {

// The simulator's web view: a Qt WebEngine view laid over the window that shows the stage, at the
// view port's device pixels scaled as the window scales the stage. The page lays out as on a phone
// 360 CSS pixels wide. Without a window (headless tests) it is a frameless window of its own.
class WebEngineWebView final : public WebView {
public:
    explicit WebEngineWebView(Stage& stage);
    ~WebEngineWebView() override;
    WebEngineWebView(const WebEngineWebView&) = delete;
    WebEngineWebView& operator=(const WebEngineWebView&) = delete;

    // Whether Qt WebEngine's helper process is installed, so the view can start.
    static bool canStart();

    void setViewPort(const QRect& pixels) override;
    QRect viewPort() const override { return _port; }
    void loadURL(const QString& url) override;
    QString location() const override;
    QString pageTitle() const override;
    QString shownText() const override { return _text; }
    bool isLoading() const override { return _loading; }
    bool hasFailed() const override { return _failed; }

    // What the view shows, at its size on screen; for screenshots and tests.
    QImage grab() const;
    // Runs a script in the page and hands its value over when it has run.
    void runScript(const QString& script, std::function<void(const QVariant&)> done);

    static constexpr double kCssWidth = 360;

private:
    class Page;
    class HostWatch;

    void place();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void readPage();
    void fail(const QString& why);

    QPointer<QGraphicsView> _host;
    QPointer<QWebEngineView> _view;
    QLabel* _message = nullptr;
    std::unique_ptr<HostWatch> _watch;
    QRect _port;
    QString _url;
    QString _text;
    bool _loading = false;
    bool _failed = false;
};

}  // namespace platform

#endif
