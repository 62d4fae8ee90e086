#pragma once

#include <memory>

#include "manager/screen/ScreenPathManager.h"

namespace app {

// Holds the one back queue of the run.
class Vistor final {
public:
    Vistor() = delete;
    static inline std::unique_ptr<ScreenPathManager> screenPathManager;
};

}  // namespace app
