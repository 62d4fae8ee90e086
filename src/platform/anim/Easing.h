#pragma once

namespace platform {

// Easing curves: progress 0..1 in, eased progress out (back curves overshoot).
enum class Easing {
    Linear,
    EaseIn,         // cubic
    EaseOut,        // cubic
    EaseInOut,      // cubic
    StrongEaseIn,   // quintic
    StrongEaseOut,  // quintic
    EaseInBack,
    EaseOutBack,
};

double ease(Easing easing, double progress);

}  // namespace platform
