#pragma once

#include <memory>

#include "view/account/CredentialsForm.h"

namespace app {

class LoginController;

// "loginScreen": user name, password, the login button and the links to registration and to the
// find-password page.
class LoginScreen final : public CredentialsForm {
public:
    LoginScreen();
    ~LoginScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;
    void send(const QString& name, const QString& password) override;

private:
    std::unique_ptr<LoginController> _controller;
};

}  // namespace app
