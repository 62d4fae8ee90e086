#pragma once

#include <memory>

#include "view/account/CredentialsForm.h"

namespace app {

class RegisterController;

// "registerScreen": a new account's user name and password, and the line to the service agreement.
class RegisterScreen final : public CredentialsForm {
public:
    RegisterScreen();
    ~RegisterScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;
    void send(const QString& name, const QString& password) override;

private:
    std::unique_ptr<RegisterController> _controller;
};

}  // namespace app
