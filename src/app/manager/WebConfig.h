#pragma once

#include <QString>

namespace app {

// The settings of the account pages: where the web pages live and the customer-service telephone.
class WebConfig final {
public:
    WebConfig() = delete;

    // The base address of the web pages, ending in "/". Taken from ORVANE_WEB_BASE when the program
    // starts; empty when unset, for no address guessed here would be the right one.
    static QString webBaseUrl();
    static void setWebBaseUrl(const QString& base);
    // The service agreement and the join-class help; empty without a base address.
    static QString policyUrl();
    static QString joinClassUrl();

    // The number the find-password page shows and the settings menu dials; the microphone help of the
    // popups gives the same one.
    static QString customerServicePhone();
};

}  // namespace app
