#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"

#include "events/Messager.h"

namespace platform {
class ScrollContainer;
}

namespace app {

class HomeController;

// "homeScreen", the practice history of the current book: a timeline of the days practised, newest
// first. It rebuilds itself after each successful synchronisation.
class HomeScreen final : public platform::Sprite {
public:
    HomeScreen();
    ~HomeScreen() override;

    // Builds the whole page from the store.
    void updatePage();
    void dispose() override;

    // "M.D" over the year, in local time.
    static QString dateHtml(std::int64_t time);

protected:
    void onFirstAddedToStage() override;

private:
    void layout();
    void onSync();
    void addDay(const QString& dotRegion, double top, std::int64_t time);

    std::unique_ptr<HomeController> _controller;
    platform::ScrollContainer* _list = nullptr;
    BusListeners _bus;
};

}  // namespace app
