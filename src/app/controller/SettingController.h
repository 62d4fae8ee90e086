#pragma once

#include "controller/ControllerBase.h"

namespace app {

// The settings menu's controller adds nothing to the base.
class SettingController final : public ControllerBase {
public:
    void dispose() override { ControllerBase::dispose(); }
};

}  // namespace app
