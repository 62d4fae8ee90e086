#pragma once

#include <QString>
#include <functional>

namespace platform {

// Hands a "tel:" address to the system's dialler. Tests put a handler in its place.
class Dialler final {
public:
    Dialler() = delete;

    using Handler = std::function<void(const QString& url)>;

    static void open(const QString& url);
    // An empty handler brings back the system's dialler.
    static void setHandler(Handler handler);

private:
    static void openWithSystem(const QString& url);
};

}  // namespace platform
