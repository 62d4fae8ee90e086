#pragma once

#include <QObject>
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/WeakRef.h"
#include "platform/native/WebView.h"
#include "platform/net/private/Connection.h"

namespace platform {

class Quad;
class TextField;

// The text-only web view, for where Qt WebEngine is missing or cannot start: fetches the page over
// HTTP(S) and shows its text on the stage's overlay. It draws no layout or pictures, runs no script,
// follows no link and does not scroll; until the page has come it shows the address.
class DesktopWebView final : public WebView {
public:
    explicit DesktopWebView(Stage& stage);
    ~DesktopWebView() override;
    DesktopWebView(const DesktopWebView&) = delete;
    DesktopWebView& operator=(const DesktopWebView&) = delete;

    void setViewPort(const QRect& pixels) override;
    QRect viewPort() const override { return _port; }
    void loadURL(const QString& url) override;
    QString location() const override { return _url; }
    QString pageTitle() const override { return _title; }
    QString shownText() const override { return _text; }
    bool isLoading() const override { return _loading; }
    bool hasFailed() const override { return _failed; }

    // Pages larger than this are cut; the stand-in only shows text.
    static constexpr qint64 kMaxPageBytes = 512 * 1024;
    // The text of an HTML page, as a reader would see it without styles.
    static QString pageText(const QByteArray& html, QString* title = nullptr);

private:
    void onReply();
    void fail(const QString& why);
    void show(const QString& text);
    void layout();

    class Pane;
    WeakRef<Pane> _pane;
    Quad* _background = nullptr;
    TextField* _field = nullptr;
    QRect _port;
    QString _url;
    QString _text;
    QString _title;
    bool _loading = false;
    bool _failed = false;
    detail::Connection _connection;
    std::unique_ptr<QObject> _context;  // ends the reply's connection with the view
};

}  // namespace platform
