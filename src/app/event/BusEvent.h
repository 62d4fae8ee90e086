#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace app {

// The common form of every bus event: a type text and one untyped payload.
class BusEvent {
public:
    explicit BusEvent(QString type, QVariant data = {}, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), data(std::move(data)), bubbles(bubbles), cancelable(cancelable) {}
    virtual ~BusEvent() = default;

    virtual std::unique_ptr<BusEvent> clone() const { return std::make_unique<BusEvent>(*this); }

    QString type;
    QVariant data;  // invalid when absent
    bool bubbles = false;
    bool cancelable = false;
};

// Each event class shares the form and adds its type constants.
template <typename Derived>
class BusEventOf : public BusEvent {
public:
    using BusEvent::BusEvent;
    std::unique_ptr<BusEvent> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace app
