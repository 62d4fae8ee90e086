#include "platform/native/Device.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <vector>

#include "platform/storage/Storage.h"

namespace platform {

Device& Device::instance() {
    static Device device;
    return device;
}

Device::Device() {
    reset();
}

void Device::reset() {
    _manufacturer = QStringLiteral("Android Linux");
    _os = QStringLiteral("Android 13");
    _screen = QSize(720, 1280);
    _stage = QSize(720, 1280);
    _keepAwake = false;
    _autoExit = true;
    _active = true;
    _exitCount = 0;
    _keyListeners.clear();
    _activationListeners.clear();
    _keyboardListeners.clear();
    _exitHandler = nullptr;
}

QString Device::descriptorVersion() const {
    auto bytes = Storage::readAll(Storage::installPath("application.xml"));
    if (!bytes) return {};
    QXmlStreamReader xml(*bytes);
    if (!xml.readNextStartElement()) return {};
    // The version is the root's own "versionNumber", in the descriptor's namespace.
    const QString ns = xml.namespaceUri().toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("versionNumber") && xml.namespaceUri() == ns)
            return xml.readElementText().trimmed();
        xml.skipCurrentElement();
    }
    return {};
}

void Device::setKeepAwake(bool awake) {
    _keepAwake = awake;
}

template <typename F>
Device::ListenerId Device::add(std::map<ListenerId, F>& listeners, F listener) {
    ListenerId id = _next++;
    listeners.emplace(id, std::move(listener));
    return id;
}

Device::ListenerId Device::addKeyListener(std::function<void(KeyPress&)> listener) {
    return add(_keyListeners, std::move(listener));
}

void Device::removeKeyListener(ListenerId id) {
    _keyListeners.erase(id);
}

bool Device::pressKey(int keyCode) {
    KeyPress press{keyCode, false};
    std::vector<ListenerId> ids;
    for (const auto& [id, fn] : _keyListeners) ids.push_back(id);
    for (ListenerId id : ids) {
        auto it = _keyListeners.find(id);
        if (it == _keyListeners.end()) continue;
        auto fn = it->second;
        fn(press);
    }
    bool unhandled = !press.defaultPrevented;
    if (unhandled && keyCode == kBackKey && _autoExit) exit();
    return unhandled;
}

Device::ListenerId Device::addActivationListener(std::function<void(bool)> listener) {
    return add(_activationListeners, std::move(listener));
}

void Device::removeActivationListener(ListenerId id) {
    _activationListeners.erase(id);
}

void Device::setActive(bool active) {
    _active = active;
    auto copy = _activationListeners;
    for (auto& [id, fn] : copy)
        if (_activationListeners.count(id)) fn(active);
}

Device::ListenerId Device::addSoftKeyboardListener(std::function<void(bool)> listener) {
    return add(_keyboardListeners, std::move(listener));
}

void Device::removeSoftKeyboardListener(ListenerId id) {
    _keyboardListeners.erase(id);
}

void Device::notifySoftKeyboard(bool shown) {
    auto copy = _keyboardListeners;
    for (auto& [id, fn] : copy)
        if (_keyboardListeners.count(id)) fn(shown);
}

void Device::exit() {
    ++_exitCount;
    if (_exitHandler) {
        _exitHandler();
        return;
    }
    QCoreApplication::quit();
}

}  // namespace platform
