#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/display/TextField.h"
#include "platform/display/WeakRef.h"

#include "controller/ControllerBase.h"
#include "events/Messager.h"

namespace app {

// Signs a pupil in, then fetches the account's details into the student row and the shared state
// and hands over to the first-screen routing.
class LoginController final : public ControllerBase {
public:
    LoginController();
    ~LoginController() override;

    // The outcome arrives on the bus; the message line shows what went wrong.
    void login(const QString& name, const QString& password, platform::TextField* message);
    void dispose() override;

    // Between the login answer and the request for the account's details.
    static constexpr int DETAILS_DELAY_MS = 500;

private:
    void onLogin(const QVariant& answer);
    void onStudent(const QVariant& answer);
    void showMessage(const QString& text);

    platform::WeakRef<platform::TextField> _message;
    BusListeners _bus;
    // Lets the delayed request find out whether this controller still waits for its answer.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace app
