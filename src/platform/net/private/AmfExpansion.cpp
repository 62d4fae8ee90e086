#include "platform/net/private/AmfExpansion.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace platform::amf {

namespace {
struct Extent {
    std::uint64_t values = 1;  // the node and everything below it, copied out
    int depth = 0;             // levels of nodes below it
};

std::size_t childCount(const AmfValue& node) {
    return node.members().size() + (node.isArray() ? node.list().size() : 0);
}

const AmfValue& child(const AmfValue& node, std::size_t index) {
    const auto& members = node.members();
    return index < members.size() ? members[index].second : node.list()[index - members.size()];
}
}  // namespace

bool AmfExpansion::add(const AmfValue& value, QString& error) {
    // Each node is measured once, in post-order and without recursion; a shared node adds its
    // measure again wherever it is referenced, as a copy would.
    struct Frame {
        const AmfValue* node;
        std::size_t next = 0;
        Extent extent;
    };
    std::unordered_map<const void*, Extent> measured;
    std::vector<Frame> stack;
    Extent total{0, 0};
    auto tooDeep = [&] {
        error = QStringLiteral("values nested deeper than %1 once references are copied out").arg(_maxDepth);
        return false;
    };
    // Adds one item below the top frame (or at the root); false when it is nested too deep.
    auto enter = [&](const AmfValue& item, Extent& into) {
        if (!item.isArray() && !item.isObject()) {
            into.values += 1;
            return true;
        }
        const int level = int(stack.size());
        if (auto it = measured.find(item.identity()); it != measured.end()) {
            if (level + it->second.depth >= _maxDepth) return false;
            into.values += it->second.values;
            into.depth = std::max(into.depth, it->second.depth + 1);
            return true;
        }
        if (level >= _maxDepth) return false;
        stack.push_back({&item, 0, {}});
        return true;
    };

    if (!enter(value, total)) return tooDeep();
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.extent.values > _left) break;
        if (frame.next < childCount(*frame.node)) {
            if (!enter(child(*frame.node, frame.next++), frame.extent)) return tooDeep();
            continue;
        }
        const Frame done = frame;
        stack.pop_back();
        measured.emplace(done.node->identity(), done.extent);
        Extent& parent = stack.empty() ? total : stack.back().extent;
        parent.values += done.extent.values;
        parent.depth = std::max(parent.depth, done.extent.depth + 1);
    }
    if (!stack.empty() || total.values > _left) {
        error = QStringLiteral("references expand to more than %1 values").arg(_budget);
        return false;
    }
    _left -= total.values;
    return true;
}

}  // namespace platform::amf
