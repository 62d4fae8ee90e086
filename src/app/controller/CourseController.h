#pragma once

#include "controller/ControllerBase.h"

namespace app {

// The controller of the course list: the base's study position, screen ids and synchronisation.
class CourseController final : public ControllerBase {
public:
    void dispose() override { ControllerBase::dispose(); }
};

}  // namespace app
