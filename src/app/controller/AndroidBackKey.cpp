#include "controller/AndroidBackKey.h"

#include "platform/time/Clock.h"

#include "Expand/Expand.h"
#include "core/Vistor.h"
#include "event/PracticeEvent.h"
#include "events/Messager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"

namespace app {

namespace {
const QString kExitTip = QStringLiteral("再按一次退出程序");
}

AndroidBackKey& AndroidBackKey::instance() {
    static AndroidBackKey handler;
    return handler;
}

void AndroidBackKey::startBack(std::int64_t intervalMs) {
    _interval = intervalMs;
    _suspended = false;
    auto& device = platform::Device::instance();
    device.setAutoExit(false);
    if (_listener == 0)
        _listener = device.addKeyListener([this](platform::Device::KeyPress& p) { onKey(p); });
}

void AndroidBackKey::destory() {
    _startTime = 0;
    _suspended = true;
    if (_listener != 0) platform::Device::instance().removeKeyListener(_listener);
    _listener = 0;
}

void AndroidBackKey::reset() {
    destory();
    _suspended = false;
    _interval = 5000;
    _count = 0;
    _lastTaken.clear();
}

void AndroidBackKey::onKey(platform::Device::KeyPress& press) {
    if (press.keyCode != platform::Device::kBackKey) return;
    const std::int64_t now = platform::Clock::instance().nowMs();
    press.defaultPrevented = true;

    const QString current = StateManager::currentScreen.value_or(QString());
    const bool root = current == "settingScreen" || current == "unitScreen" || current == "loginScreen" ||
                      !StateManager::previousScreen.has_value();
    if (root) {
        ++_count;
        if (_count == 1) {
            Expand::Tip(kExitTip, 3);
            _startTime = now;
        } else if (now - _startTime < _interval) {
            platform::Device::instance().exit();
        } else {
            Expand::Tip(kExitTip, 3);
            _startTime = now;
            _count = 1;
        }
        return;
    }
    if (current == "bookScreen") {
        if (StateManager::bookId > 0) ScreenManager::gotoScreen("settingScreen");
        return;
    }
    _count = 0;
    // The practice screen saves the pass as its own back does before the key leaves it.
    if (current == ScreenManager::PRACTICE_SCREEN)
        Messager::getInstance().dispatchEvent(PracticeEvent(PracticeEvent::BACK_SAVE_SOUND));
    if (!Vistor::screenPathManager) return;
    _lastTaken = Vistor::screenPathManager->backScreenQueueName(current);
    if (!_lastTaken.isEmpty()) ScreenManager::gotoScreen(_lastTaken);
}

}  // namespace app
