#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// A plain container: no drawing of its own, hit only through its children.
class Sprite : public DisplayObject {
public:
    Sprite() = default;
};

}  // namespace platform
