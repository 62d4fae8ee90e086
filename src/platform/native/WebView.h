#pragma once

#include <QRect>
#include <QString>
#include <memory>

namespace platform {

class Stage;

// A web page in a native view laid over the display. Its view port is in device pixels; it shows
// nothing until it has an address. Destroying the view closes it.
class WebView {
public:
    virtual ~WebView() = default;

    // The platform's view over a stage; nullptr without a stage.
    static std::unique_ptr<WebView> create(Stage* stage);

    virtual void setViewPort(const QRect& pixels) = 0;
    virtual QRect viewPort() const = 0;
    virtual void loadURL(const QString& url) = 0;
    virtual QString location() const = 0;
    // What the view shows now: the page's text once loaded, else its address.
    virtual QString shownText() const = 0;
    virtual bool isLoading() const = 0;
};

}  // namespace platform
