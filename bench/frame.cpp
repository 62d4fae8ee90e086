// The time to draw one full frame of the app at 720 x 1280: launch image on, then the plain stage
// with the tab bar shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "Main.h"
#include "manager/UiManager.h"
#include "platform/display/Stage.h"
#include "platform/native/Device.h"
#include "platform/storage/Storage.h"
#include "platform/time/ManualClock.h"

namespace {
struct Booted {
    Booted() {
        auto clock = std::make_unique<platform::ManualClock>();
        manual = clock.get();
        platform::Clock::install(std::move(clock));
        platform::Storage::setRoot(root.path());
        platform::Device::instance().setStageSize({720, 1280});
        platform::Device::instance().setScreenResolution({720, 1280});
        entry.start();
    }
    QTemporaryDir root;
    platform::ManualClock* manual = nullptr;
    app::Main entry;
};

void FrameWithLaunchImage(benchmark::State& state) {
    Booted app;
    for (auto _ : state) benchmark::DoNotOptimize(app.entry.stage()->render());
}
BENCHMARK(FrameWithLaunchImage)->Unit(benchmark::kMillisecond);

void FrameWithTabBar(benchmark::State& state) {
    Booted app;
    app.manual->advance(1000);
    app::UiManager::showMenu();
    app.manual->advance(600);
    for (auto _ : state) benchmark::DoNotOptimize(app.entry.stage()->render());
}
BENCHMARK(FrameWithTabBar)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
