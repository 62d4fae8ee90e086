#include "view/school/PickerBackKey.h"

#include "controller/AndroidBackKey.h"
#include "manager/PopupManager.h"

namespace app {

PickerBackKey::PickerBackKey(std::function<void()> backStep) {
    AndroidBackKey::instance().destory();
    ++_holders;
    _listener = platform::Device::instance().addKeyListener([backStep](platform::Device::KeyPress& press) {
        if (press.keyCode != platform::Device::kBackKey) return;
        press.defaultPrevented = true;
        // Whatever the layer shows is closed unanswered before the step back.
        PopupManager::closeAllPopups();
        backStep();
        PopupManager::hideLoadingPopup();
    });
}

PickerBackKey::~PickerBackKey() {
    release();
}

void PickerBackKey::release() {
    if (_listener == 0) return;
    platform::Device::instance().removeKeyListener(_listener);
    _listener = 0;
    if (--_holders == 0) AndroidBackKey::instance().startBack(2000);
}

}  // namespace app
