#pragma once

#include <cstdint>

#include "platform/display/WeakRef.h"
#include "platform/time/Clock.h"

#include "controller/ControllerBase.h"
#include "events/Messager.h"

namespace app {

class Popup;

// The controller of the popup layer, made once by PopupManager::init: it sends the password change of
// the password form and runs the content download of the progress popup.
class PopupController final : public ControllerBase {
public:
    PopupController() = default;
    ~PopupController() override;

    // Sends the change the form holds, behind the waiting popup. Success closes the form and shows
    // "修改密码成功"; a rejection writes its text into the form; a fault leaves the form as it was.
    void resetPassword(Popup* popup);

    // Content download. The progress popup may close while the transfer runs, so keep it as a
    // platform::WeakRef<Popup>, never as a plain pointer.
    void download(Popup* progressPopup);
    void stopDownload();

    void dispose() override;

private:
    void onResetPasswordComplete(const BusEvent& event);
    void endPasswordCall();

    // Password change.
    platform::WeakRef<Popup> _passwordPopup;
    std::uint64_t _passwordCall = 0;
    platform::Timer _passwordWatch;  // notices a call that ended without an answer (a fault)
    BusListeners _passwordListeners;

    // Content download: the kept progress popup, the package path and the running transfer.
};

}  // namespace app
