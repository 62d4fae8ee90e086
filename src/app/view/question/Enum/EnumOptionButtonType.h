#pragma once

namespace app {

// Display states of an option button (its buttonStatus).
class EnumOptionButtonType final {
public:
    EnumOptionButtonType() = delete;

    static constexpr int NONE = -1;
    static constexpr int UNSELECTED = 1;
    static constexpr int SELECTED = 2;
    static constexpr int CORRECT = 3;
    static constexpr int WRONG = 4;
    static constexpr int TABLE_UNSELECTED = 11;
    static constexpr int TABLE_SELECTED = 12;
    static constexpr int TABLE_CORRECT = 13;
    static constexpr int TABLE_WRONG = 14;
};

}  // namespace app
