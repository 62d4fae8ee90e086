// The whole scoring of one recording (free phone loop and alignment of the expected words) by the
// desktop speech engine's scorer, with the model loaded once beforehand, side by side with
// pocketsphinx_continuous decoding the same file with the same model and phone-loop settings (its
// time includes loading the model, as a command does). Recordings are spoken by espeak-ng.
//   bench_speech [rounds]   (default 5; needs espeak-ng, sox and pocketsphinx)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/media/WavFile.h"
#include "platform/native/speech/desktop/PronunciationScorer.h"

using platform::PcmAudio;
using platform::PronunciationScorer;
using platform::SpeechModel;

namespace {
struct Recording {
    const char* name;
    QString text;
    QStringList others;  // further alternatives of a multiple-choice request
};

bool run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const SpeechModel model = SpeechModel::installed();
    if (!model.isPresent()) {
        std::fprintf(stderr, "no PocketSphinx model; run scripts/setup\n");
        return 1;
    }
    QTemporaryDir dir;
    const Recording recordings[] = {
        {"3 s", QStringLiteral("good morning teacher how are you today"), {}},
        {"3 s x3", QStringLiteral("good morning teacher how are you today"),
         {QStringLiteral("I like to read books in the library"), QStringLiteral("we play football after school every day")}},
        {"10 s", QStringLiteral("my father is a doctor in a big hospital and every morning he takes the bus to "
                                "work while we play football after school and then we all go home for dinner"),
         {}},
    };

    QElapsedTimer timer;
    timer.start();
    PronunciationScorer scorer(model);
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    if (!scorer.isReady()) return 1;
    std::printf("model load (once per engine): %.0f ms\n", loadMs);
    std::printf("%-6s %9s %12s %14s %7s %8s\n", "audio", "length", "scoring", "continuous", "ratio", "RTF");

    for (const Recording& recording : recordings) {
        const QString raw = dir.filePath(QStringLiteral("%1.raw.wav").arg(&recording - recordings));
        const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(&recording - recordings));
        if (!run("espeak-ng", {"-v", "en-us", "-s", "140", "-w", raw, recording.text}) ||
            !run("sox", {raw, "-r", "16000", "-c", "1", "-b", "16", wav})) {
            std::fprintf(stderr, "espeak-ng or sox failed\n");
            return 1;
        }
        QFile file(wav);
        if (!file.open(QIODevice::ReadOnly)) return 1;
        const std::optional<PcmAudio> audio = platform::WavFile::parse(file.readAll());
        if (!audio) return 1;
        QList<QStringList> expected = {recording.text.split(' ')};
        for (const QString& other : recording.others) expected.append(other.split(' '));

        std::vector<double> scoring;
        std::vector<double> continuous;
        double total = 0;
        for (int round = 0; round < rounds; ++round) {
            timer.restart();
            const auto score = scorer.score(expected, *audio);
            scoring.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!score) {
                std::fprintf(stderr, "%s: not scored\n", recording.name);
                return 1;
            }
            total = 0;
            for (double s : score->wordScores) total += s;
            total = total * 10 / double(score->wordScores.size());

            timer.restart();
            const bool decoded = run("pocketsphinx_continuous",
                                     {"-infile", wav, "-hmm", model.acousticModel, "-allphone",
                                      model.phoneLanguageModel, "-allphone_ci", "yes", "-compallsen", "yes",
                                      "-beam", "1e-80", "-wbeam", "1e-60", "-pbeam", "1e-80", "-remove_silence",
                                      "no", "-logfn", "/dev/null"});
            continuous.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!decoded) {
                std::fprintf(stderr, "pocketsphinx_continuous failed\n");
                return 1;
            }
        }
        const double lengthMs = double(audio->durationMs());
        const double ours = median(scoring);
        const double theirs = median(continuous);
        std::printf("%-6s %7.0f ms %9.0f ms %11.0f ms %6.2fx %7.3f   (score %.0f)\n", recording.name, lengthMs, ours,
                    theirs, ours / theirs, ours / lengthMs, total);
    }
    std::printf("x3: a multiple-choice request of three alternatives, the one read first\n");
    std::printf("ratio: scoring time / pocketsphinx_continuous time; RTF: scoring time / recording length "
                "(median of %d rounds)\n",
                rounds);
    return 0;
}
