#include "events/Messager.h"

#include <algorithm>

namespace app {

Messager& Messager::getInstance() {
    static Messager instance;
    return instance;
}

void Messager::addEventListener(const QString& type, const void* owner, Listener listener) {
    auto& entries = _listeners[type];
    auto known = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.owner == owner; });
    if (known == entries.end()) {
        entries.push_back({_nextSerial++, owner, std::move(listener)});
        return;
    }
    // Listening again replaces the owner's handler in its place: a caller that re-listens means
    // its new handler.
    known->listener = std::move(listener);
}

void Messager::removeEventListener(const QString& type, const void* owner) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    std::erase_if(*it, [&](const Entry& e) { return e.owner == owner; });
    if (it->empty()) _listeners.erase(it);
}

void Messager::removeAllEventListeners(const void* owner) {
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        std::erase_if(*it, [&](const Entry& e) { return e.owner == owner; });
        it = it->empty() ? _listeners.erase(it) : std::next(it);
    }
}

bool Messager::hasEventListener(const QString& type) const {
    auto it = _listeners.find(type);
    return it != _listeners.end() && !it->empty();
}

void Messager::dispatchEvent(const BusEvent& event) {
    auto it = _listeners.find(event.type);
    if (it == _listeners.end()) return;
    std::vector<std::uint64_t> serials;
    serials.reserve(it->size());
    for (const Entry& e : *it) serials.push_back(e.serial);

    for (std::uint64_t serial : serials) {
        // Look the entry up again: an earlier listener may have removed it or its owner.
        auto found = _listeners.find(event.type);
        if (found == _listeners.end()) return;
        auto entry = std::find_if(found->begin(), found->end(), [&](const Entry& e) { return e.serial == serial; });
        if (entry == found->end()) continue;
        Listener listener = entry->listener;  // a copy: the call may remove this very entry
        listener(event);
    }
}

}  // namespace app
