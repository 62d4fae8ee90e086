// Opening a test of picture questions in the player (100 and 500 questions, three 600 x 400
// pictures each): the work from loading the test to the first page shown, the longest frame until
// every page is built, and the process's peak memory by then; then the score page's writes for that
// many answers. Each case runs
// in a child process of its own, so that its peak memory is its own. Baselines (100 questions):
// every page built and every picture loaded at the start, and one statement per answer. Goals: open under 300
// ms with no frame over 100 ms, peak memory under 150 MB (100 questions) and 200 MB (500 questions).
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

#include "platform/display/Stage.h"
#include "platform/native/Device.h"
#include "platform/storage/Storage.h"
#include "platform/time/ManualClock.h"
#include "platform/ui/ScreenNavigator.h"

#include "Main.h"
#include "PictureUnit.h"
#include "data/QuestionData.h"
#include "manager/DataManager.h"
#include "manager/QuestionManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "view/QuestionScreen.h"
#include "view/question/QuestionTypeExtend.h"

namespace {
constexpr int kUnitId = 9100;
constexpr int kTestId = 9200;

app::QuestionScreen* player() {
    auto* navigator = app::ScreenManager::navigator();
    return navigator ? dynamic_cast<app::QuestionScreen*>(navigator->activeScreen()) : nullptr;
}

// One case, in this process: prints "open_ms gap_ms peak_mb writes_ms" on one line, the gap and the
// peak over the opening and the building of the pages not shown yet.
int runCase(int questions, bool allPages) {
    QTemporaryDir root;
    auto made = std::make_unique<platform::ManualClock>();
    platform::ManualClock& clock = *made;
    platform::Clock::install(std::move(made));
    platform::Storage::setRoot(root.path());
    platform::Device::instance().setStageSize({720, 1280});
    platform::Device::instance().setScreenResolution({720, 1280});
    app::Main entry;
    entry.start();
    auto step = [&clock] {
        clock.advance(platform::Clock::kFrameIntervalMs);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 70; ++i) step();
    app::StateManager::studentId = 7;
    app::StateManager::curriculumId = 12;
    app::StateManager::bookId = 86;
    app::StateManager::unitId = kUnitId;
    app::StateManager::unitName = QStringLiteral("Unit 1");
    writePictureUnit(
        platform::Storage::storagePath("resource/" + app::DataManager::getUnitResourceDir(kUnitId)), kUnitId,
        kTestId, questions, 10000);

    // The clock is manual: the player's own waits (500 ms start, 200 ms picture checks) take no time,
    // so what the wall clock shows is work.
    QElapsedTimer open;
    open.start();
    double gap = 0;
    auto timedStep = [&] {
        QElapsedTimer frame;
        frame.start();
        step();
        gap = std::max(gap, frame.nsecsElapsed() / 1e6);
    };
    {
        QElapsedTimer frame;
        frame.start();
        app::StateManager::testId = kTestId;
        app::QuestionData().getTestQuestion(kTestId);
        app::ScreenManager::gotoScreen(app::ScreenManager::QUESTION_SCREEN);
        gap = frame.nsecsElapsed() / 1e6;
    }
    bool builtAll = false;
    for (int i = 0; i < 2000 && !(player() && player()->isShowingPages()); ++i) {
        timedStep();
        if (allPages && !builtAll && player() && player()->topNavBar) {
            QElapsedTimer frame;
            frame.start();
            for (int p = 0; p < questions; ++p) player()->page(p)->loadDeferredPictures();
            builtAll = true;
            gap = std::max(gap, frame.nsecsElapsed() / 1e6);
        }
    }
    const double openMs = open.nsecsElapsed() / 1e6;
    if (!player() || !player()->isShowingPages()) {
        std::fprintf(stderr, "the player did not show its pages\n");
        return 1;
    }
    entry.stage()->render();  // the first frame is drawn too
    // The pages not shown yet go on building over the next frames: they count in the gaps and the
    // memory of an open test.
    for (int i = 0; i < questions / 3 + 60; ++i) {
        timedStep();
        if (i % 10 == 0) entry.stage()->render();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;

    // The score page's writes: one transaction for every answer, against a statement per answer.
    for (int q = 0; q < questions; ++q)
        app::QuestionData::updateQuestionUserAnswer(1001, 10000 + q, QStringLiteral("A"));
    QList<app::QuestionData::QuestionScore> scores;
    for (int q = 0; q < questions; ++q) scores.append({10000 + q, q % 2});
    QElapsedTimer writes;
    writes.start();
    if (allPages)
        for (const auto& score : scores)
            app::QuestionData::updateQuestionScore(kTestId, score.questionId, score.isCorrect, questions);
    else
        app::QuestionData::updateQuestionScores(kTestId, scores, questions);
    const double writesMs = writes.nsecsElapsed() / 1e6;
    std::printf("figures %.1f %.1f %.1f %.1f\n", openMs, gap, peakMb, writesMs);
    std::fflush(stdout);
    return 0;
}

struct Figures {
    double open = -1, gap = -1, peak = -1, writes = -1;
};

Figures runChild(const QString& self, int questions, bool allPages) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", env.value("QT_QPA_PLATFORM", "offscreen"));
    child.setProcessEnvironment(env);
    QStringList arguments{"--case", QString::number(questions)};
    if (allPages) arguments << "--all-pages";
    child.start(self, arguments);
    if (!child.waitForFinished(600000)) {
        child.kill();
        child.waitForFinished(5000);
    }
    Figures f;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("figures ")) continue;
        const QList<QByteArray> parts = line.mid(8).split(' ');
        if (parts.size() == 4)
            f = {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()};
    }
    return f;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const qsizetype at = arguments.indexOf("--case");
    if (at >= 0 && at + 1 < arguments.size())
        return runCase(arguments.at(at + 1).toInt(), arguments.contains("--all-pages"));

    const QString self = application.applicationFilePath();
    std::printf("test player, tests of 1001 questions with three 600 x 400 pictures each\n");
    std::printf("%-34s %9s %9s %9s %11s\n", "", "open ms", "gap ms", "peak MB", "writes ms");
    bool within = true;
    const struct {
        int questions;
        double peakGoal;
    } cases[] = {{100, 150}, {500, 200}};
    for (const auto& c : cases) {
        const Figures lazy = runChild(self, c.questions, false);
        // Every page at once holds every picture: 500 questions would take gigabytes.
        const Figures eager = c.questions <= 100 ? runChild(self, c.questions, true) : Figures{};
        std::printf("%-34s %9.1f %9.1f %9.1f %11.1f\n",
                    QStringLiteral("%1 questions").arg(c.questions).toUtf8().constData(), lazy.open, lazy.gap,
                    lazy.peak, lazy.writes);
        if (eager.open >= 0) {
            std::printf("%-34s %9.1f %9.1f %9.1f %11.1f\n", "  baseline: all at once, a statement each",
                        eager.open, eager.gap, eager.peak, eager.writes);
            std::printf("%-34s %8.2fx %8.2fx %8.2fx %10.2fx\n", "  ratio to baseline", lazy.open / eager.open,
                        lazy.gap / eager.gap, lazy.peak / eager.peak, lazy.writes / eager.writes);
        }
        const bool ok = lazy.open >= 0 && lazy.open < 300 && lazy.gap < 100 && lazy.peak < c.peakGoal;
        std::printf("  goal: open < 300 ms, gap < 100 ms, peak < %.0f MB: %s\n", c.peakGoal,
                    ok ? "within" : "OVER");
        within = within && ok;
    }
    return within ? 0 : 1;
}
