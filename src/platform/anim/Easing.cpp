#include "platform/anim/Easing.h"

#include <algorithm>
#include <cmath>

namespace platform {

double ease(Easing easing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    constexpr double kBack = 1.70158;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::EaseIn:
            return t * t * t;
        case Easing::EaseOut:
            return 1 - std::pow(1 - t, 3);
        case Easing::EaseInOut:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Easing::StrongEaseIn:
            return std::pow(t, 5);
        case Easing::StrongEaseOut:
            return 1 - std::pow(1 - t, 5);
        case Easing::EaseInBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Easing::EaseOutBack: {
            double u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
    }
    return t;
}

}  // namespace platform
