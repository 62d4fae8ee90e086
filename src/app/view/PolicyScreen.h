#pragma once

#include "platform/display/Sprite.h"

#include "view/account/WebPage.h"

namespace app {

// "policyScreen": the service agreement as a web page. It records nothing, so the back key acts
// as on the registration form.
class PolicyScreen final : public platform::Sprite {
public:
    PolicyScreen();

    WebPage& webPage() { return _page; }
    void dispose() override;

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    WebPage _page;
};

}  // namespace app
