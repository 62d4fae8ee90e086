#pragma once

#include "controller/ControllerBase.h"

namespace app {

// The controller of the result screen: the base's study position, screen ids and synchronisation.
class ResultController final : public ControllerBase {
public:
    void dispose() override { ControllerBase::dispose(); }
};

}  // namespace app
