#include "Main.h"

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"

#include "StartClass.h"
#include "core/Vistor.h"
#include "manager/UiManager.h"
#include "util/Util.h"

namespace app {

namespace {
constexpr std::int64_t kDoubleClickMs = 400;
}

Main::Main() = default;

Main::~Main() {
    if (_activation) platform::Device::instance().removeActivationListener(_activation);
    if (_stage && !_running) platform::Clock::instance().holdEngine(false);
    // Screens and controllers release their listeners on dispose; run it while everything still stands.
    if (_stage) _stage->dispose();
}

platform::Sprite* Main::overlay() const {
    return _stage ? _stage->overlay() : nullptr;
}

QRect Main::viewportFor(const QString& manufacturer, QSize stage, QSize fullScreen) {
    if (manufacturer.contains("iOS")) return {0, 0, fullScreen.width(), fullScreen.height()};
    // The design space is computed for the stage, so any other device draws the whole stage too.
    return {0, 0, stage.width(), stage.height()};
}

void Main::start() {
    if (_started) return;
    _started = true;
    auto& device = platform::Device::instance();
    device.setKeepAwake(true);
    _activation = device.addActivationListener([this](bool active) { onActivation(active); });
    Vistor::screenPathManager = std::make_unique<ScreenPathManager>();

    const QSize stagePixels = device.stageSize();
    debug("manufacturer: " + device.manufacturer() + ", os: " + device.osText() +
          QString(", screen: %1x%2, stage: %3x%4")
              .arg(device.screenResolution().width())
              .arg(device.screenResolution().height())
              .arg(stagePixels.width())
              .arg(stagePixels.height()));

    const QRect viewport = viewportFor(device.manufacturer(), stagePixels, device.screenResolution());
    _stage = std::make_unique<platform::Stage>(viewport.width(), viewport.height());
    _stage->setColor(0xFFFFFF);
    _running = true;
    // A double click anywhere clears the debug text line.
    _stage->addTouchListener([this](platform::TouchEvent& event) { onStageTouch(event); });
    _stage->addChild(new StartClass());
    UiManager::showLanding(_stage->overlay(), viewport.size());
}

void Main::onStageTouch(const platform::TouchEvent& event) {
    const auto& touch = event.touch();
    if (touch.phase() != platform::TouchPhase::Ended) return;
    const std::int64_t now = platform::Clock::instance().nowMs();
    if (_lastTapEnd >= 0 && now - _lastTapEnd <= kDoubleClickMs) {
        UiManager::clear();
        _lastTapEnd = -1;
        return;
    }
    _lastTapEnd = now;
}

void Main::onActivation(bool active) {
    // A second activation without a deactivation finds the engine running and does nothing.
    // The engine is the frame ticks and what runs on them (tweens, slides, scrolling) with the
    // animation intervals; remote calls, downloads and recordings run on in the background.
    if (!active && _running) {
        _running = false;
        _stage->setTouchable(false);
        platform::Clock::instance().holdEngine(true);
    } else if (active && !_running) {
        _running = true;
        platform::Clock::instance().holdEngine(false);
        _stage->setTouchable(true);
    }
}

}  // namespace app
