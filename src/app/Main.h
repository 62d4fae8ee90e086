#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>

#include "platform/native/Device.h"

namespace platform {
class Stage;
class Sprite;
class TouchEvent;
}  // namespace platform

namespace app {

class StartClass;

// The application entry on the native stage: prepares the device, creates the display engine with
// the start-up root and shows the launch image until the delayed step removes it.
class Main final {
public:
    Main();
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Runs the entry once the native stage is ready; the start-up root follows at once.
    void start();
    // The entry in two steps, so that the launch image reaches the screen before the start-up root
    // (store, atlas, fonts, first screen) is prepared: the display engine with the launch image, then
    // the root once the first frame has been drawn. Each runs once; start() is both.
    void showLaunch();
    void startRoot();

    platform::Stage* stage() const { return _stage.get(); }
    platform::Sprite* overlay() const;
    bool isEngineRunning() const { return _running; }
    // The viewport chosen from the manufacturer text.
    static QRect viewportFor(const QString& manufacturer, QSize stage, QSize fullScreen);

private:
    void onActivation(bool active);
    void onStageTouch(const platform::TouchEvent& event);

    std::unique_ptr<platform::Stage> _stage;
    bool _started = false;
    bool _rootStarted = false;
    bool _running = false;
    platform::Device::ListenerId _activation = 0;
    std::int64_t _lastTapEnd = -1;
};

}  // namespace app
