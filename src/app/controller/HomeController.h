#pragma once

#include "controller/ControllerBase.h"

namespace app {

// The controller of the practice history: the base's study position, screen ids and synchronisation.
class HomeController final : public ControllerBase {
public:
    void dispose() override { ControllerBase::dispose(); }
};

}  // namespace app
