#pragma once

#include <QString>

#include "platform/display/Sprite.h"

namespace platform {
class TextField;
class TextInput;
}  // namespace platform

namespace app {

// The dark-blue form of the login and the registration: the picture, the user name, the masked
// password and the send button, which shows the network popup instead of sending when offline.
class CredentialsForm : public platform::Sprite {
protected:
    CredentialsForm();

    // The header gets a back arrow to the login when `backToLogin`.
    void buildForm(const QString& title, const QString& buttonLabel, const QString& buttonName,
                   bool backToLogin);
    // The button was pressed with a network connected.
    virtual void send(const QString& name, const QString& password) = 0;

    platform::TextField* _message = nullptr;

private:
    platform::TextInput* _username = nullptr;
    platform::TextInput* _password = nullptr;
};

}  // namespace app
