#pragma once

#include <QPointer>
#include <memory>

#include "platform/native/desktop/WebEngineModule.h"

class QGraphicsView;
class QLabel;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace platform {

// The simulator's web view: a Qt WebEngine view laid over the window that shows the stage, at the
// view port's device pixels scaled as the window scales the stage. The page lays out as on a phone
// 360 CSS pixels wide. Without a window (headless tests) it is a frameless window of its own.
class WebEngineWebView final : public EngineWebView {
public:
    WebEngineWebView(QGraphicsView* window, const WebEngineHost& host);
    ~WebEngineWebView() override;
    WebEngineWebView(const WebEngineWebView&) = delete;
    WebEngineWebView& operator=(const WebEngineWebView&) = delete;

    void setViewPort(const QRect& pixels) override;
    QRect viewPort() const override { return _port; }
    void loadURL(const QString& url) override;
    QString location() const override;
    QString pageTitle() const override;
    QString shownText() const override { return _text; }
    bool isLoading() const override { return _loading; }
    bool hasFailed() const override { return _failed; }

    QImage grab() const override;
    void runScript(const QString& script, std::function<void(const QVariant&)> done) override;

    static constexpr double kCssWidth = 360;

private:
    class Page;
    class HostWatch;

    void place();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void readPage();
    void fail(const QString& why);

    const WebEngineHost& _host;
    QPointer<QGraphicsView> _window;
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
