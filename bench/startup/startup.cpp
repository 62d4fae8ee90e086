// Times process start to the first drawn frame for the app and for a bare Graphics View program,
// several runs each, and prints the medians and their ratio.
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
    const int runs = 7;
    std::vector<double> app, bare;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir root;
        app.push_back(timeToFirstFrame(APP_BINARY, {"--first-frame-exit"}, root.path()));
        bare.push_back(timeToFirstFrame(BARE_BINARY, {}, root.path()));
    }
    double a = median(app), b = median(bare);
    std::printf("start-up to first frame, median of %d runs\n", runs);
    std::printf("  app:                %8.1f ms\n", a);
    std::printf("  bare Graphics View: %8.1f ms\n", b);
    std::printf("  ratio app/bare:     %8.2f\n", b > 0 ? a / b : 0.0);
    return a > 0 && b > 0 ? 0 : 1;
}
