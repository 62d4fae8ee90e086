#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>

namespace platform {

// The application and the device: keep-awake, keys, activation, soft keyboard, device strings.
class Device final {
public:
    // Key codes as the runtime reports them.
    static constexpr int kBackKey = 16777238;  // Qt::Key_Back

    struct KeyPress {
        int keyCode = 0;
        bool defaultPrevented = false;
    };

    using ListenerId = std::uint64_t;

    static Device& instance();

    // Device strings. The simulator reports an Android phone unless told otherwise.
    QString manufacturer() const { return _manufacturer; }
    QString osText() const { return _os; }
    QSize screenResolution() const { return _screen; }
    QSize stageSize() const { return _stage; }
    void setManufacturer(const QString& text) { _manufacturer = text; }
    void setOsText(const QString& text) { _os = text; }
    void setScreenResolution(QSize size) { _screen = size; }
    void setStageSize(QSize size) { _stage = size; }

    // The version number of the application descriptor in the install folder.
    QString descriptorVersion() const;

    void setKeepAwake(bool awake);
    bool keepAwake() const { return _keepAwake; }

    // Keys reach listeners in registration order; a listener may prevent the default action.
    ListenerId addKeyListener(std::function<void(KeyPress&)> listener);
    void removeKeyListener(ListenerId id);
    // Delivers a key press; returns true when no listener prevented its default action.
    bool pressKey(int keyCode);
    // Whether the runtime closes the app by itself on the back key.
    void setAutoExit(bool autoExit) { _autoExit = autoExit; }
    bool autoExit() const { return _autoExit; }

    // Activation (foreground) and deactivation (background).
    ListenerId addActivationListener(std::function<void(bool active)> listener);
    void removeActivationListener(ListenerId id);
    void setActive(bool active);
    bool isActive() const { return _active; }

    // Soft keyboard shown (true) or hidden.
    ListenerId addSoftKeyboardListener(std::function<void(bool shown)> listener);
    void removeSoftKeyboardListener(ListenerId id);
    void notifySoftKeyboard(bool shown);

    // Ends the application; tests install a handler to see it happen.
    void exit();
    void setExitHandler(std::function<void()> handler) { _exitHandler = std::move(handler); }
    int exitCount() const { return _exitCount; }

    // Back to the state of a fresh launch.
    void reset();

private:
    Device();
    template <typename F>
    ListenerId add(std::map<ListenerId, F>& listeners, F listener);

    QString _manufacturer;
    QString _os;
    QSize _screen;
    QSize _stage;
    bool _keepAwake = false;
    bool _autoExit = true;
    bool _active = true;
    int _exitCount = 0;
    ListenerId _next = 1;
    std::map<ListenerId, std::function<void(KeyPress&)>> _keyListeners;
    std::map<ListenerId, std::function<void(bool)>> _activationListeners;
    std::map<ListenerId, std::function<void(bool)>> _keyboardListeners;
    std::function<void()> _exitHandler;
};

}  // namespace platform
