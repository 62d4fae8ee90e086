#pragma once

#include <array>

namespace platform {

// Lengths of three consecutive parts stretched to `total`: the ends keep `first` and `last` and the
// middle takes the rest, or, when the ends alone do not fit, the ends shrink in proportion.
inline std::array<double, 3> stretchParts(double first, double last, double total) {
    double ends = first + last;
    if (ends <= 0) return {0, total, 0};
    if (ends > total) {
        double k = total / ends;
        return {first * k, 0, last * k};
    }
    return {first, total - ends, last};
}

}  // namespace platform
