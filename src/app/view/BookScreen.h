#pragma once

#include <memory>
#include <vector>

#include "platform/display/Sprite.h"

#include "manager/StatementResult.h"

namespace platform {
class DisplayObject;
class ScrollContainer;
class TouchEvent;
}  // namespace platform

namespace app {

class BookController;

// "bookScreen": the covers of every book in two columns; a tap makes that book and its first unit the
// study position and opens the unit list.
class BookScreen final : public platform::Sprite {
public:
    BookScreen();
    ~BookScreen() override;

    void dispose() override;

    // The packaged cover of the book at a grid position, for the edition.
    static QString coverPath(int position);

protected:
    void onFirstAddedToStage() override;

private:
    void addHeader();
    void addCovers();
    void onCoverTouch(platform::TouchEvent& event, int position);
    void onBackTouch(platform::TouchEvent& event);

    std::unique_ptr<BookController> _controller;
    Rows _books;
    platform::ScrollContainer* _container = nullptr;
};

}  // namespace app
