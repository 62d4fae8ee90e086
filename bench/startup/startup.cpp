// Times process start to the first drawn frame for the app and for a bare Graphics View program
// drawing the same launch image, both in a 720 x 1280 window, several runs each, and prints the
// medians and their ratio (goal: at most 1.1). A third program, the bare one loading the
// libraries the app links, tells how much of the difference is the dynamic loader's.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double timeToFirstFrame(const QString& program, const QStringList& arguments, const QString& root) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", env.value("QT_QPA_PLATFORM", "offscreen"));
    env.insert("ORVANE_ROOT", root);
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double result = -1;
    while (process.waitForReadyRead(20000)) {
        while (process.canReadLine()) {
            if (process.readLine().trimmed() == "first-frame") {
                result = timer.nsecsElapsed() / 1e6;
                break;
            }
        }
        if (result >= 0) break;
    }
    process.kill();
    process.waitForFinished(5000);
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = 11;
    std::vector<double> app, bare, linked;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir root;
        app.push_back(timeToFirstFrame(
            APP_BINARY, {"--first-frame-exit", "--device", "720x1280", "--window", "720x1280"}, root.path()));
        bare.push_back(timeToFirstFrame(BARE_BINARY, {}, root.path()));
        linked.push_back(timeToFirstFrame(LINKED_BINARY, {}, root.path()));
    }
    double a = median(app), b = median(bare), l = median(linked);
    std::printf("start-up to the first frame (the launch image), 720 x 1280 windows, median of %d runs\n",
                runs);
    std::printf("  app:                %8.1f ms\n", a);
    std::printf("  bare Graphics View: %8.1f ms\n", b);
    std::printf("  bare, app's libs:   %8.1f ms\n", l);
    std::printf("  ratio app/bare:     %8.2f (goal at most 1.10)\n", b > 0 ? a / b : 0.0);
    std::printf("  ratio app/bare with the app's libraries: %.2f\n", l > 0 ? a / l : 0.0);
    return a > 0 && b > 0 ? 0 : 1;
}
