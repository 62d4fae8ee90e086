#pragma once

#include "controller/ControllerBase.h"

namespace app {

// The toolkit's own controller, so that views without one can start a synchronisation.
class UiController final : public ControllerBase {
public:
    void dispose() override { ControllerBase::dispose(); }
};

}  // namespace app
