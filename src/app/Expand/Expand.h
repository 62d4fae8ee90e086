#pragma once

#include <QString>

namespace app {

// The facade the rest of the app uses for the platform services.
class Expand final {
public:
    Expand() = delete;

    static void Init();
    static void Tip(const QString& message, double duration = 3);
    static void autoUpdate(const QString& key = {}, const QString& channel = {}, bool force = false);
    static void forceUpdate(const QString& key = {}, const QString& channel = {}, bool force = false);
    static void feedbackInit();
    static void feedbackOpen();
};

}  // namespace app
