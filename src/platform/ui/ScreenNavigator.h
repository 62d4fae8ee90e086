#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/time/Clock.h"

namespace platform {

// Shows one screen at a time by id. Every show makes a NEW screen from the id's factory; the new
// screen slides in from the right (from the left when returning to an id still on the stack of
// earlier screens) while the old one slides out, over the transition duration on the clock. The old
// screen is released (removed, disposed, deleted) the moment its transition ends. A show during a
// transition first ends that transition.
class ScreenNavigator final : public DisplayObject {
public:
    using ScreenFactory = std::function<std::unique_ptr<DisplayObject>()>;

    // `width`: how far screens slide, in the navigator's space.
    explicit ScreenNavigator(double width);

    void addScreen(const QString& id, ScreenFactory factory);
    bool hasScreen(const QString& id) const { return _factories.contains(id); }
    QStringList screenIds() const { return _factories.keys(); }

    // The new screen; the shown one for the active id (nothing changes); nullptr for an unknown id.
    DisplayObject* showScreen(const QString& id);
    // Releases every screen at once, without a transition.
    void clearScreen();

    const QString& activeScreenId() const { return _activeId; }
    DisplayObject* activeScreen() const { return _active; }
    bool isTransitioning() const { return _transition.isActive(); }

    double transitionDuration() const { return _durationSeconds; }
    void setTransitionDuration(double seconds) { _durationSeconds = seconds; }
    void setSlideWidth(double width) { _width = width; }

    void dispose() override;

private:
    void endTransition();

    QHash<QString, ScreenFactory> _factories;
    QStringList _stack;
    QString _activeId;
    DisplayObject* _active = nullptr;
    DisplayObject* _leaving = nullptr;
    double _width;
    double _durationSeconds = 0.3;
    Timer _transition;
};

}  // namespace platform
