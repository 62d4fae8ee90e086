#pragma once

#include <QString>

namespace app {

// The message of the message popup built last, so that the OK of the class-joined message can lead
// on to the settings screen.
class PopOKStatus final {
public:
    PopOKStatus() = delete;

    static QString OKBUTTON_STATUS;
    static const QString LOGIN_CLASS_OK;
};

}  // namespace app
