// The time to draw one full frame of the app at 720 x 1280: the unit list with 20 rows, still and
// while it scrolls, and a question page with picture options, still and while the strip moves. The
// baseline is the floor of any frame: one full-screen picture blitted. Goals: the unit list under
// 2 ms, the question page under 3 ms, still or moving.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/display/Stage.h"
#include "platform/native/Device.h"
#include "platform/storage/Storage.h"
#include "platform/time/ManualClock.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScrollContainer.h"

#include "Main.h"
#include "PictureUnit.h"
#include "data/QuestionData.h"
#include "manager/DataManager.h"
#include "manager/QuestionManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "view/QuestionScreen.h"

namespace {
constexpr int kBookId = 9001;
constexpr int kUnitId = 9100;
constexpr int kTestId = 9200;
constexpr int kRows = 20;
constexpr int kQuestions = 6;

// Runs the advance in frame steps, letting queued picture loads through, as the event loop does.
void advance(platform::ManualClock& clock, std::int64_t ms) {
    for (std::int64_t left = ms; left > 0; left -= platform::Clock::kFrameIntervalMs) {
        clock.advance(std::min<std::int64_t>(left, platform::Clock::kFrameIntervalMs));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

struct Booted {
    Booted() {
        auto made = std::make_unique<platform::ManualClock>();
        clock = made.get();
        platform::Clock::install(std::move(made));
        platform::Storage::setRoot(root.path());
        platform::Device::instance().setStageSize({720, 1280});
        platform::Device::instance().setScreenResolution({720, 1280});
        entry.start();
        advance(*clock, 1100);
        app::DataManager::execute("INSERT INTO book (id, curriculumId, name, sequence) VALUES (?, 12, ?, 1)",
                                  {kBookId, QStringLiteral("三年级上册")});
        for (int i = 0; i < kRows; ++i)
            app::DataManager::execute(
                "INSERT INTO unit (id, bookId, name, page) VALUES (?, ?, ?, '')",
                {kUnitId + i, kBookId, QStringLiteral("Unit %1 Hello again").arg(i + 1)});
        app::StateManager::studentId = 7;
        app::StateManager::curriculumId = 12;
        app::StateManager::bookId = kBookId;
        app::StateManager::bookName = QStringLiteral("三年级上册");
        app::StateManager::unitId = kUnitId;
        app::StateManager::unitName = QStringLiteral("Unit 1 Hello again");
    }

    void showUnitList() {
        app::ScreenManager::gotoScreen(app::ScreenManager::UNIT_SCREEN);
        advance(*clock, 1500);
    }

    void showQuestionPage() {
        writePictureUnit(
            platform::Storage::storagePath("resource/" + app::DataManager::getUnitResourceDir(kUnitId)),
            kUnitId, kTestId, kQuestions, 9300);
        app::StateManager::testId = kTestId;
        app::QuestionData().getTestQuestion(kTestId);
        app::ScreenManager::gotoScreen(app::ScreenManager::QUESTION_SCREEN);
        advance(*clock, 1500);
    }

    platform::ScrollContainer* find(const QString& name) const {
        return dynamic_cast<platform::ScrollContainer*>(findIn(entry.stage(), name));
    }
    static platform::DisplayObject* findIn(platform::DisplayObject* from, const QString& name) {
        if (from->name() == name) return from;
        for (int i = 0; i < from->numChildren(); ++i)
            if (auto* hit = findIn(from->childAt(i), name)) return hit;
        return nullptr;
    }

    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    app::Main entry;
};

// Median frame time on the wall clock and the drawing thread's CPU time, in ms. The median: on a
// machine shared with other work the mean mostly measures the others.
struct Figure {
    double wall = 0;
    double cpu = 0;
};

std::map<std::string, Figure>& figures() {
    static std::map<std::string, Figure> values;
    return values;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2] * 1e3;
}

// Times each call of draw; ORVANE_FRAME_SHOTS names a folder for a picture of the last frame.
template <class Prepare, class Draw>
void frames(benchmark::State& state, const char* name, Prepare prepare, Draw draw) {
    std::vector<double> wall, cpu;
    QImage last;
    for (auto _ : state) {
        prepare();
        const double cpu0 = threadSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        last = draw();
        cpu.push_back(threadSeconds() - cpu0);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count());
    }
    figures()[name] = {median(wall), median(cpu)};
    state.counters["median_ms"] = figures()[name].wall;
    if (const QString dir = qEnvironmentVariable("ORVANE_FRAME_SHOTS"); !dir.isEmpty())
        last.save(dir + '/' + name + ".png");
}

template <class Prepare>
void frames(benchmark::State& state, const char* name, platform::Stage& stage, Prepare prepare) {
    frames(state, name, prepare, [&stage] { return stage.render(); });
}

void Baseline(benchmark::State& state) {
    QImage full(720, 1280, QImage::Format_RGB32);
    full.fill(Qt::gray);
    frames(
        state, "baseline", [] {},
        [&full] {
            QImage frame(720, 1280, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&frame);
            painter.drawImage(0, 0, full);
            return frame;
        });
}
BENCHMARK(Baseline)->Unit(benchmark::kMillisecond)->Iterations(200);

void UnitList(benchmark::State& state) {
    Booted app;
    app.showUnitList();
    frames(state, "unitList", *app.entry.stage(), [] {});
}
BENCHMARK(UnitList)->Unit(benchmark::kMillisecond)->Iterations(200);

void UnitListScrolling(benchmark::State& state) {
    Booted app;
    app.showUnitList();
    platform::ScrollContainer* list = app.find("unitScreen_list");
    double y = 0;
    frames(state, "unitListScrolling", *app.entry.stage(), [&] {
        y = y >= list->maxVerticalScrollPosition() ? 0 : y + 7;
        list->scrollToPosition(0, y, 0);
    });
}
BENCHMARK(UnitListScrolling)->Unit(benchmark::kMillisecond)->Iterations(200);

void QuestionPage(benchmark::State& state) {
    Booted app;
    app.showQuestionPage();
    frames(state, "questionPage", *app.entry.stage(), [] {});
}
BENCHMARK(QuestionPage)->Unit(benchmark::kMillisecond)->Iterations(200);

void QuestionPageDragged(benchmark::State& state) {
    Booted app;
    app.showQuestionPage();
    platform::ScrollContainer* strip = app::QuestionScreen::_container.get();
    double x = 0;
    frames(state, "questionPageDragged", *app.entry.stage(), [&] {
        x = x >= 640 ? 0 : x + 9;
        strip->scrollToPosition(x, 0, 0);
    });
}
BENCHMARK(QuestionPageDragged)->Unit(benchmark::kMillisecond)->Iterations(200);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figure base = figures()["baseline"];
    const struct {
        const char* name;
        double goal;
    } rows[] = {{"unitList", 2}, {"unitListScrolling", 2}, {"questionPage", 3}, {"questionPageDragged", 3}};
    std::printf("\nframe at 720 x 1280, median of 200    wall ms  thread CPU ms  goal ms  wall/baseline\n");
    std::printf("  %-34s %8.3f %14.3f %8s %14s\n", "baseline (one full-screen blit)", base.wall, base.cpu, "",
                "1.0x");
    for (const auto& row : rows) {
        if (!figures().count(row.name)) continue;
        const Figure f = figures()[row.name];
        std::printf("  %-34s %8.3f %14.3f %8.1f %13.1fx %s\n", row.name, f.wall, f.cpu, row.goal,
                    base.wall > 0 ? f.wall / base.wall : 0.0, f.wall < row.goal ? "within" : "OVER");
    }
    return 0;
}
