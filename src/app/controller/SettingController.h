#pragma once

#include "controller/ControllerBase.h"

namespace app {

// The settings menu's controller: the base's, and the logout.
class SettingController final : public ControllerBase {
public:
    void dispose() override { ControllerBase::dispose(); }

    // Signs the pupil out and opens the login with nothing to go back to. The pupil's rows, answers and
    // recordings stay for their next login.
    static void logout();
};

}  // namespace app
