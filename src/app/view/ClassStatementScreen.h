#pragma once

#include "platform/display/Sprite.h"

#include "view/account/WebPage.h"

namespace app {

// "classStatementScreen": how to join a class, as a web page; its back control returns to the
// class screen. It records nothing.
class ClassStatementScreen final : public platform::Sprite {
public:
    ClassStatementScreen();

    WebPage& webPage() { return _page; }
    void dispose() override;

protected:
    void onFirstAddedToStage() override;
    void onRemovedFromStage() override;

private:
    WebPage _page;
};

}  // namespace app
