#pragma once

#include <QString>
#include <cstdint>

#include "platform/net/AmfValue.h"

namespace platform::amf {

// What a decoded value stands for once every shared node is copied out, as every conversion into
// other values does: references let a few hundred bytes stand for billions of values.
class AmfExpansion final {
public:
    AmfExpansion(std::uint64_t maxValues, int maxDepth)
        : _budget(maxValues), _left(maxValues), _maxDepth(maxDepth) {}

    // Counts the value against the budget that all values of one packet share; false with an error
    // once the budget is spent or the copied-out nesting goes deeper than the limit.
    bool add(const AmfValue& value, QString& error);

private:
    std::uint64_t _budget;
    std::uint64_t _left;
    int _maxDepth;
};

}  // namespace platform::amf
