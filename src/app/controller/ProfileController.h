#pragma once

#include <QString>
#include <QVariant>

#include "platform/time/Clock.h"

#include "controller/ControllerBase.h"
#include "events/Messager.h"

namespace app {

// Sends the name the pupil chose when the profile is left, stores it once the server confirms it,
// and then returns to the screen before, after 10 s at the latest.
class ProfileController final : public ControllerBase {
public:
    ~ProfileController() override;

    void updateStudentData(const QString& nickname);
    void dispose() override;

    static constexpr int GUARD_MS = 10000;

private:
    void onAnswer(const QVariant& answer);
    void onGuard();
    void leave();

    platform::Timer _guard;
    BusListeners _bus;
};

}  // namespace app
