// Pronunciation scoring by the desktop speech engine's scorer side by side with
// pocketsphinx_continuous, like for like: both load the model (the same acoustic model and
// dictionary) and decode the same file with the same decoder settings; the command also starts a
// process, whose share is printed apart. Then the wait a pupil sees: a reading heard as a microphone
// hears it, in real time, from the end of its speech to the final text. Recordings are spoken by
// espeak-ng. A side that fails (no score, no hypothesis, a command that fails) fails the bench.
//   bench_speech [rounds]   (default 5; needs espeak-ng, sox and pocketsphinx)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/media/WavFile.h"
#include "platform/native/speech/desktop/PocketSphinxEngine.h"
#include "platform/native/speech/desktop/PronunciationScorer.h"
#include "platform/native/speech/desktop/SpeechActivity.h"
#include "platform/storage/Storage.h"

using platform::PcmAudio;
using platform::PronunciationScorer;
using platform::SpeechModel;

namespace {
struct Recording {
    const char* name;
    QString text;
    QStringList others;  // further alternatives of a multiple-choice request
};

struct Run {
    bool ok = false;
    QByteArray output;
};

Run run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args);
    Run result;
    result.ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
                process.exitCode() == 0;
    result.output = process.readAllStandardOutput();
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

std::optional<PcmAudio> speak(const QTemporaryDir& dir, const QString& name, const QString& text) {
    const QString raw = dir.filePath(name + QStringLiteral(".raw.wav"));
    const QString wav = dir.filePath(name + QStringLiteral(".wav"));
    if (!run("espeak-ng", {"-v", "en-us", "-s", "140", "-w", raw, text}).ok ||
        !run("sox", {"-R", raw, "-r", "16000", "-c", "1", "-b", "16", wav}).ok)
        return std::nullopt;
    QFile file(wav);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return platform::WavFile::parse(file.readAll());
}

// The decoder settings of PronunciationScorer's constructor, which pocketsphinx_continuous is given
// too; they must change together.
QStringList decoderSettings(const SpeechModel& model) {
    return {"-hmm",
            model.acousticModel,
            "-dict",
            model.dictionary,
            "-compallsen",
            "yes",
            "-beam",
            "1e-80",
            "-wbeam",
            "1e-60",
            "-pbeam",
            "1e-80",
            "-remove_silence",
            "no",
            "-remove_noise",
            "no",
            "-allphone_ci",
            "yes",
            "-allphone",
            model.phoneLanguageModel};
}

// A reading heard as the microphone hears it: in real time from start, then a still room.
class LiveInput final : public platform::SpeechInput {
public:
    explicit LiveInput(PcmAudio reading) : _reading(std::move(reading)) {}

    bool start() override {
        _clock.start();
        return true;
    }
    PcmAudio stop() override { return {.sampleRate = 16000, .channels = 1, .samples = heard()}; }
    QByteArray heardSince(qsizetype byte) override { return heard().mid(byte); }

private:
    QByteArray heard() const {
        const qsizetype bytes = qsizetype(_clock.elapsed()) * 32;
        QByteArray samples = _reading.samples.left(bytes);
        samples.append(QByteArray(std::max<qsizetype>(bytes - samples.size(), 0), '\0'));
        return samples;
    }

    PcmAudio _reading;
    QElapsedTimer _clock;
};

int compareWithContinuous(const QTemporaryDir& dir, const SpeechModel& model, int rounds) {
    const Recording recordings[] = {
        {"3 s", QStringLiteral("good morning teacher how are you today"), {}},
        {"3 s x3",
         QStringLiteral("good morning teacher how are you today"),
         {QStringLiteral("I like to read books in the library"),
          QStringLiteral("we play football after school every day")}},
        {"10 s",
         QStringLiteral("my father is a doctor in a big hospital and every morning he takes the bus to "
                        "work while we play football after school and then we all go home for dinner"),
         {}},
    };

    // What the command costs before it loads the model: it stops at an unknown setting.
    std::vector<double> starts;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        run("pocketsphinx_continuous", {"-no_such_setting", "1"});
        starts.push_back(msSince(timer));
    }

    timer.start();
    PronunciationScorer scorer(model);
    const double loadMs = msSince(timer);
    if (!scorer.isReady()) {
        std::fprintf(stderr, "the scorer did not load the model\n");
        return 1;
    }
    std::printf("model load: %.0f ms; pocketsphinx_continuous's process start: %.0f ms\n", loadMs,
                median(starts));
    std::printf("%-6s %9s | %10s %14s | %14s | %7s %7s %7s\n", "audio", "length", "scoring", "load+scoring",
                "continuous", "ratio", "RTF", "RTF+ld");

    for (const Recording& recording : recordings) {
        const QString name = QString::number(&recording - recordings);
        const std::optional<PcmAudio> audio = speak(dir, name, recording.text);
        if (!audio) {
            std::fprintf(stderr, "espeak-ng or sox failed\n");
            return 1;
        }
        QList<QStringList> expected = {recording.text.split(' ')};
        for (const QString& other : recording.others) expected.append(other.split(' '));
        const QStringList continuousArgs =
            decoderSettings(model) +
            QStringList{"-infile", dir.filePath(name + ".wav"), "-logfn", "/dev/null"};

        std::vector<double> scoring, loadAndScoring, continuous;
        double total = 0;
        for (int round = 0; round < rounds; ++round) {
            timer.start();
            const auto score = scorer.score(expected, *audio);
            scoring.push_back(msSince(timer));

            timer.start();
            const auto cold = PronunciationScorer(model).score(expected, *audio);
            loadAndScoring.push_back(msSince(timer));
            if (!score || !cold || score->wordScores.isEmpty()) {
                std::fprintf(stderr, "%s: not scored\n", recording.name);
                return 1;
            }
            total = 0;
            for (double s : score->wordScores) total += s;
            total = total * 10 / double(score->wordScores.size());

            timer.start();
            const Run decoded = run("pocketsphinx_continuous", continuousArgs);
            continuous.push_back(msSince(timer));
            if (!decoded.ok || decoded.output.trimmed().isEmpty()) {
                std::fprintf(stderr, "pocketsphinx_continuous failed or heard nothing\n");
                return 1;
            }
        }
        const double lengthMs = double(audio->durationMs());
        std::printf("%-6s %6.0f ms | %7.0f ms %11.0f ms | %11.0f ms | %6.2fx %7.3f %7.3f   (score %.0f)\n",
                    recording.name, lengthMs, median(scoring), median(loadAndScoring), median(continuous),
                    median(loadAndScoring) / median(continuous), median(scoring) / lengthMs,
                    median(loadAndScoring) / lengthMs, total);
    }
    std::printf("x3: a multiple-choice request of three alternatives, the one read first\n");
    std::printf(
        "ratio: load+scoring / continuous (each loads the model; the command also starts a process);\n"
        "RTF: scoring / length, with the model loaded (RTF+ld: with its load); median of %d rounds\n",
        rounds);
    return 0;
}

// From the end of a reading's speech to the final text, through the engine as the app drives it:
// the recording ends itself after the quiet that follows the speech, and the app's poll, once a
// second from the start, reads the text.
int endOfSpeechToScore(const QTemporaryDir& dir, int rounds) {
    const QString text = QStringLiteral("It is a cat. I like my cat.");
    const std::optional<PcmAudio> reading = speak(dir, QStringLiteral("live"), text);
    if (!reading) return 1;
    platform::SpeechActivity activity(reading->sampleRate);
    activity.add(reading->samples);
    const double speechEndMs = double(activity.speech().endMs);

    std::vector<double> toText, toPoll;
    for (int round = 0; round < rounds; ++round) {
        // A new engine each time: its first recording also loads the model, as the pupil's first does.
        platform::PocketSphinxEngine engine(std::make_unique<LiveInput>(*reading));
        engine.startRecord(
            QStringLiteral("<invoke name=\"SpAnalyzeOneSentence\" returntype=\"xml\"><arguments>"
                           "<number>10</number><string>") +
            text + QStringLiteral("</string></arguments></invoke>"));
        QElapsedTimer since;
        since.start();
        QString result;
        while (since.elapsed() < 30000) {
            QCoreApplication::processEvents();
            result = engine.getResult();
            if (!result.isEmpty() && !result.contains(QLatin1String("AudioRecordEnd"))) break;
            QThread::msleep(5);
        }
        const double finalMs = msSince(since);
        if (!result.contains(QLatin1String("SpAnalyzeOneSentenceDone"))) {
            std::fprintf(stderr, "the live reading was not scored: %s\n", qPrintable(result));
            return 1;
        }
        toText.push_back(finalMs - speechEndMs);
        toPoll.push_back(std::ceil(finalMs / 1000.0) * 1000.0 - speechEndMs);
    }
    std::printf(
        "live reading of %.0f ms of speech: end of speech to final text %.0f ms, to the app's poll "
        "reading it %.0f ms (median of %d)\n",
        speechEndMs, median(toText), median(toPoll), rounds);
    return 0;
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
    platform::Storage::setRoot(dir.filePath(QStringLiteral("storage")));
    if (compareWithContinuous(dir, model, rounds) != 0) return 1;
    return endOfSpeechToScore(dir, std::min(rounds, 3));
}
