// How well the desktop speech engine's scoring (its speech detection, then the scorer) tells right from
// wrong, on readings spoken at run time by espeak-ng voices (accents, two rates; clean, with noise at
// 10 dB SNR, with reverb): correct readings, one-word substitutions, one-phoneme errors (espeak-ng's
// [[...]] phoneme input), skipped words, non-answers (hesitations, a tone melody, reversed-speech
// babble, noise) and multiple choice.
//   bench_scoring_quality [--quick] [--held-out] [--threads N] [--dump FILE] [--item N]
// --quick: one condition per voice and rate instead of all three; --held-out: voices that no limit
// or range of the scorer was fitted on, in place of those that they were; --dump: one line per
// scored word; --item: only the Nth reading of the table.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/media/WavFile.h"
#include "platform/native/speech/desktop/PronunciationScorer.h"
#include "platform/native/speech/desktop/SpeechActivity.h"

using platform::PcmAudio;
using platform::PronunciationScorer;
using platform::SpeechModel;

namespace {

// en-us+f3: espeak-ng's woman's voice. " child": the voice raised to a child's, its pitch and every
// formant a fifth higher (a shorter vocal tract). The model learnt from adult voices, most of them men's.
const char* const kVoices[] = {"en-us",     "en-gb",    "en-gb-scotland", "en-029",     "en-gb-x-rp",
                               "en-us-nyc", "en-us+f3", "en-us child",    "en-gb child"};
// Voices the scorer's limits and ranges were never measured on: Lancashire and West Midlands
// English, another man's voice, two women's at a lower pitch than en-us+f3 (157-178 Hz, where
// en-us+f3 speaks at 174-235), one of them Caribbean, and espeak-ng's Klatt synthesiser.
const char* const kHeldOutVoices[] = {"en-gb-x-gbclan", "en-gb-x-gbcwmd", "en-us+m3",
                                      "en-us+f4",       "en-029+f4",      "en-us+klatt"};
// Speaking rates passed to espeak-ng's -s option, in words per minute. Each voice reads an item at
// both, so with three conditions a voice gives six recordings of an ordinary item.
const int kRates[] = {130, 175};
// make() and finish() act on these names: "reverb" adds a sox effect, "noise" raises the added
// pink noise, and "clean" matches neither test. The sampling of --quick counts on there being
// exactly three.
const char* const kConditions[] = {"clean", "noise", "reverb"};

// The kind decides which tallies of main()'s switch an outcome goes into, and so what counts as a
// good result: a high score for Correct, a zero or a refusal for NonAnswer, the right alternative
// for Choice.
enum class Kind { Correct, Substitution, PhonemeError, Skip, NonAnswer, Choice };

struct Item {
    Kind kind;
    // Split at "|" and then at spaces by alternativesOf(), so word positions count from 0 between
    // spaces: in "It is a cat" the word "cat" is 3.
    QString expected;      // alternatives at "|"
    QString said;          // what espeak-ng reads; "tone", "noise" and "babble:<text>" are made by sox
    // Positions index the scorer's wordScores. Left empty for correct readings, non-answers and
    // choices, whose cases in main() look at whole readings instead.
    QList<int> wrong;      // word positions of the expected (first) alternative read wrongly or skipped
    int alternative = -1;  // multiple choice: the one read, -1 for none of them
    bool anyVoice = true;  // false: voice and rate make no difference (a tone, noise)
};

// An item's index here is its identity: Job::item, --item and the dump's item column all hold it,
// so inserting a line in the middle renumbers the rest. A Substitution or PhonemeError needs a
// Correct item with exactly the same expected text, since main() pairs the two by that string to
// compare a word read wrong with the same word read right.
const QList<Item>& items() {
    static const QList<Item> list = {
        // correct readings
        {Kind::Correct, "dog", "dog", {}},
        {Kind::Correct, "three", "three", {}},
        {Kind::Correct, "It is a cat", "It is a cat.", {}},
        {Kind::Correct, "I like green", "I like green.", {}},
        {Kind::Correct, "My favourite colour is blue", "My favourite colour is blue.", {}},
        {Kind::Correct, "Good morning teacher", "Good morning, teacher.", {}},
        {Kind::Correct,
         "We play football after school every day",
         "We play football after school every day.",
         {}},
        {Kind::Correct, "Lingling is my friend", "Lingling is my friend.", {}},
        {Kind::Correct, "I have 2 books", "I have two books.", {}},
        {Kind::Correct, "She sits in the red chair", "She sits in the red chair.", {}},
        {Kind::Correct,
         "My father is a doctor in a big hospital and every morning he takes the bus to work",
         "My father is a doctor in a big hospital, and every morning he takes the bus to work.",
         {}},
        // one word read as another
        {Kind::Substitution, "dog", "cat", {0}},
        {Kind::Substitution, "three", "four", {0}},
        {Kind::Substitution, "It is a cat", "It is a pen.", {3}},
        {Kind::Substitution, "I like green", "I like pigs.", {2}},
        {Kind::Substitution, "My favourite colour is blue", "My favourite colour is red.", {4}},
        {Kind::Substitution, "Good morning teacher", "Good morning, doctor.", {2}},
        {Kind::Substitution,
         "We play football after school every day",
         "We play music after school every day.",
         {2}},
        {Kind::Substitution, "Lingling is my friend", "Lingling is my teacher.", {3}},
        {Kind::Substitution, "I have 2 books", "I have two pens.", {3}},
        {Kind::Substitution, "She sits in the red chair", "She sits in the red car.", {5}},
        // one phoneme wrong
        {Kind::PhonemeError, "dog", "[[d'0k]]", {0}},
        {Kind::PhonemeError, "three", "[[sr'i:]]", {0}},
        {Kind::PhonemeError, "It is a cat", "It is a [[k'Vt]].", {3}},
        {Kind::PhonemeError, "I like green", "I [[r'aIk]] green.", {1}},
        {Kind::PhonemeError, "I like green", "I like [[gl'i:n]].", {2}},
        {Kind::PhonemeError, "My favourite colour is blue", "My favourite colour is [[br'u:]].", {4}},
        {Kind::PhonemeError, "Good morning teacher", "Good [[n'O@nIN]], teacher.", {1}},
        {Kind::PhonemeError,
         "We play football after school every day",
         "We [[pr'eI]] football after school every day.",
         {1}},
        {Kind::PhonemeError, "I have 2 books", "I have two [[b'u:ts]].", {3}},
        {Kind::PhonemeError, "She sits in the red chair", "She [[s'Ets]] in the red chair.", {1}},
        {Kind::PhonemeError, "She sits in the red chair", "She sits in the red [[S'e@r]].", {5}},
        // skipped words
        {Kind::Skip, "My favourite colour is blue", "My is blue.", {1, 2}},
        {Kind::Skip, "We play football after school every day", "We play after school every day.", {2}},
        {Kind::Skip, "Lingling is my friend", "Is my friend.", {0}},
        // non-answers
        {Kind::NonAnswer, "dog", "uh, um, er, uh", {}},
        {Kind::NonAnswer, "dog", "hmm", {}},
        {Kind::NonAnswer, "dog", "uh", {}},
        {Kind::NonAnswer, "three", "um", {}},
        {Kind::NonAnswer, "It is a cat", "I don't know.", {}},
        {Kind::NonAnswer, "I like green", "hmm, er", {}},
        {Kind::NonAnswer, "It is a cat", "um, uh, er, hmm", {}},
        {Kind::NonAnswer, "I like green", "babble:I like to read books in the library.", {}},
        {Kind::NonAnswer, "dog", "babble:Good morning, teacher.", {}},
        {Kind::NonAnswer, "dog", "tone", {}, -1, false},
        {Kind::NonAnswer, "Good morning teacher", "tone", {}, -1, false},
        {Kind::NonAnswer, "dog", "noise", {}, -1, false},
        {Kind::NonAnswer, "I like green", "noise", {}, -1, false},
        // multiple choice
        {Kind::Choice, "cat|dog|pig", "dog", {}, 1},
        {Kind::Choice, "cat|dog|pig", "pig", {}, 2},
        {Kind::Choice, "cat|dog|pig", "What is your name?", {}, -1},
        {Kind::Choice, "It is a cat|A pen|It is a pen", "It is a pen.", {}, 2},
        {Kind::Choice, "It is a cat|A pen|It is a pen", "A pen.", {}, 1},
        {Kind::Choice, "I like green|I like blue|I like red", "I like red.", {}, 2},
        {Kind::Choice,
         "Good morning teacher|We play football after school every day|I like to read books in the library",
         "I like to read books in the library.",
         {},
         2},
        {Kind::Choice,
         "Good morning teacher|We play football after school every day|I like to read books in the library",
         "The cat sat on the mat by the door.",
         {},
         -1},
        // a hesitation, and another word, for short answers
        {Kind::Choice, "cat|dog|pig", "hmm", {}, -1},
        {Kind::Choice, "cat|dog|pig", "uh", {}, -1},
        {Kind::Choice, "red|blue", "green", {}, -1},
        // a pupil's one-word answers, read right
        {Kind::Correct, "two", "two", {}},
        {Kind::Correct, "blue", "blue", {}},
        {Kind::Correct, "book", "book", {}},
        {Kind::Correct, "sun", "sun", {}},
        {Kind::Correct, "bird", "bird", {}},
        {Kind::Correct, "mum", "mum", {}},
        // the first of a choice of single words, read right
        {Kind::Choice, "cat|dog|pig", "cat", {}, 0},
        // a lone hesitation for a short answer that shares its vowel, or one near it
        {Kind::NonAnswer, "bird", "uh", {}},
        {Kind::NonAnswer, "bird", "er", {}},
        {Kind::NonAnswer, "book", "uh", {}},
        {Kind::NonAnswer, "book", "oo", {}},
    };
    return list;
}

// One recording to make and score. The four fields together are unique within a run, and make()
// builds its file names from them.
struct Job {
    int item = 0;
    QString voice;
    int rate = 0;
    QString condition;
};

// What one worker found for one job. Workers fill these in side by side, and main() reads them
// only after the workers are joined.
struct Outcome {
    Job job;
    // Set when speech detection found nothing usable or the scorer gave no score. The score below
    // then keeps its defaults, with no word scores, and total stays 0. It is separate from the
    // score's own refused field, which the dump prints in the next column.
    bool refused = false;
    PronunciationScorer::Score score;
    double total = 0;  // 0 to 100, as the app reads it
    double audioMs = 0;
    double scoringMs = 0;
};

// sox runs repeatable (-R): its dither and noise are otherwise seeded at random, and no two runs of
// the bench would score the same recordings.
bool run(const QString& program, const QStringList& args) {
    // Each call owns its process and blocks until it ends, which needs no event loop, so worker
    // threads can call it at the same time. The output goes to the null device because only
    // success or failure matters here.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, program == "sox" ? QStringList{"-R"} + args : args);
    // False if the program could not start, took over 60 seconds, crashed or returned a non-zero
    // code. The tests run in this order because the exit status means something only once the
    // process has finished.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

std::optional<PcmAudio> readWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return platform::WavFile::parse(file.readAll());
}

// A small deterministic generator, so every run hears the same noise.
struct Random {
    // The whole state is this one number, so two generators started from the same seed give the
    // same sequence.
    quint64 state;
    // Gives a number from 0 up to but not including 1.
    double uniform() {
        // A linear congruential step. The unsigned product is meant to overflow: it wraps modulo
        // 2^64, which the language defines, so the sequence is the same on every machine.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 53 bits, as many as a double holds exactly. The largest result is (2^53 -
        // 1) / 2^53, just under 1, so scaling by a count can't reach the count itself.
        return double(state >> 11) / double(1ull << 53);
    }
};

// Speech with 400 ms before and after, as a microphone hears it; noisy conditions add pink noise at
// 10 dB under the speech's level, the others a faint room floor.
PcmAudio finish(const PcmAudio& speech, const PcmAudio& noise, bool noisy, quint64 seed) {
    // 400 ms at 16 samples a millisecond is 6400 samples on each side. One second of speech
    // becomes 16000 + 12800 = 28800 samples, or 1.8 seconds.
    const qsizetype pad = 400 * 16;
    const auto* in = reinterpret_cast<const qint16*>(speech.samples.constData());
    // The byte array holds 16-bit samples, two bytes each, so the sample count is half its size.
    const qsizetype n = speech.samples.size() / 2;
    double energy = 0;
    qsizetype voiced = 0;
    // The level is taken over samples louder than 300 alone. Pauses and silence would otherwise
    // lower it, and a reading with long gaps would get fainter noise than a fluent one at the same
    // loudness.
    for (qsizetype i = 0; i < n; ++i)
        if (std::abs(in[i]) > 300) {
            energy += double(in[i]) * in[i];
            ++voiced;
        }
    // With no sample above the threshold there is nothing to average, so a fixed level of 1000
    // stands in and the gain below stays finite.
    const double speechRms = voiced ? std::sqrt(energy / double(voiced)) : 1000.0;
    const auto* pink = reinterpret_cast<const qint16*>(noise.samples.constData());
    const qsizetype pinkCount = noise.samples.size() / 2;
    double pinkEnergy = 0;
    for (qsizetype i = 0; i < pinkCount; ++i) pinkEnergy += double(pink[i]) * pink[i];
    const double pinkRms = std::sqrt(pinkEnergy / double(std::max<qsizetype>(pinkCount, 1)));
    // 10 dB is a factor of sqrt(10), about 3.16, in amplitude. Speech at 3162 RMS gets noise at
    // 1000; if the pink noise itself has an RMS of 2000, the gain is 0.5. In the other conditions
    // the floor is 30 RMS whatever the speech level, here a gain of 0.015. The lower bound of 1
    // keeps a silent noise file from dividing by zero.
    const double gain =
        noisy ? speechRms / std::sqrt(10.0) / std::max(pinkRms, 1.0) : 30.0 / std::max(pinkRms, 1.0);
    Random random{seed};
    // Starts somewhere in the first half of the noise, so different recordings hear different
    // stretches. Of 20 seconds at least 10 remain after the start; a longer recording goes round
    // to the beginning through the remainder in the loop.
    const qsizetype offset = qsizetype(random.uniform() * double(pinkCount / 2));
    PcmAudio out{.sampleRate = 16000, .channels = 1, .samples = QByteArray((n + 2 * pad) * 2, '\0')};
    auto* o = reinterpret_cast<qint16*>(out.samples.data());
    // The noise runs through the padding as well as the speech, so the recording's level does not
    // jump from pure silence where the reading begins.
    for (qsizetype i = 0; i < n + 2 * pad; ++i) {
        const double s = (i >= pad && i < pad + n ? in[i - pad] : 0) + gain * pink[(offset + i) % pinkCount];
        // Clamped before narrowing, since a sum beyond 16 bits would wrap to the opposite sign:
        // 40000 becomes 32767 and not -25536.
        o[i] = qint16(std::clamp(std::lround(s), -32768l, 32767l));
    }
    return out;
}

// Makes the recording of one job in up to three steps: a generator (espeak-ng or sox) writes the
// raw file, sox converts it to 16 kHz mono 16-bit with the effects, and finish() adds padding and
// noise in memory. A failed program or an unreadable file gives nullopt, on which main() stops the
// bench.
std::optional<PcmAudio> make(const Item& item, const Job& job, const QString& dir, const PcmAudio& noise) {
    // Workers share one directory, so the name carries the whole job; two jobs with the same name
    // would overwrite each other's files.
    const QString name =
        QStringLiteral("%1-%2-%3-%4").arg(job.item).arg(job.voice).arg(job.rate).arg(job.condition);
    const QString base = dir + u'/' + name;
    const QString raw = base + ".raw.wav";
    const QString wav = base + ".wav";
    QStringList effects;
    // Only the reverb is a sox effect. The noise condition is left to finish(), which must first
    // measure the speech to set the noise 10 dB below it.
    if (job.condition == "reverb") effects = {"reverb", "40", "50", "60"};
    bool made = false;
    if (item.said == "tone") {
        // a short melody of sine tones
        made = run("sox", {"-n",   "-r",  "16000", "-c",    "1",   "-b",   "16",  raw,   "synth", "0.4",
                           "sine", "440", ":",     "synth", "0.4", "sine", "660", ":",   "synth", "0.4",
                           "sine", "550", ":",     "synth", "0.5", "sine", "880", "vol", "0.3"});
        made = made && run("sox", QStringList{raw, "-r", "16000", "-c", "1", "-b", "16", wav} + effects);
    } else if (item.said == "noise") {
        // Written straight to the final file, as it already has the right format and the effects
        // fit in the same command. It plays the part of the answer and is separate from the pink
        // noise that finish() adds around and over it.
        made = run("sox", QStringList{"-n", "-r", "16000", "-c", "1", "-b", "16", wav, "synth", "1.5",
                                      "brownnoise", "vol", "0.2"} +
                              effects);
    } else {
        const bool babble = item.said.startsWith("babble:");
        // 7 is the length of "babble:", so espeak-ng reads only the text after the prefix.
        const QString text = babble ? item.said.mid(7) : item.said;
        const bool child = job.voice.endsWith(" child");
        // sox counts pitch in cents, 1200 to the octave: 350 multiplies frequencies by
        // 2^(350/1200), about 1.22, and keeps the duration. It goes before the reverb so that the
        // room acts on the child's voice and is not shifted with it.
        if (child) effects = QStringList{"pitch", "350"} + effects;
        // espeak-ng does not know the " child" suffix, so only the part before the space is
        // passed: "en-us child" becomes "en-us". The higher -p value raises the voice's pitch
        // before sox shifts the whole sound.
        made = run("espeak-ng", {"-v", job.voice.section(u' ', 0, 0), "-p", child ? "99" : "50", "-s",
                                 QString::number(job.rate), "-w", raw, text});
        // Reversing must come first: after the reverb it would turn the echo round too, and the
        // tail would swell up ahead of each sound instead of dying away after it.
        if (babble) effects.prepend("reverse");
        made = made && run("sox", QStringList{raw, "-r", "16000", "-c", "1", "-b", "16", wav} + effects);
    }
    if (!made) return std::nullopt;
    const std::optional<PcmAudio> audio = readWav(wav);
    if (!audio) return std::nullopt;
    // Seeded by what the recording holds, so that every run hears the same noise at the same place,
    // whatever items come before it.
    const QString content =
        QStringList{item.expected, item.said, job.voice, QString::number(job.rate), job.condition}.join(u'|');
    return finish(*audio, noise, job.condition == "noise", quint64(qHash(content)));
}

// "It is a cat|A pen" becomes {It, is, a, cat} and {A, pen}. Item::wrong counts words by the same
// split, so a change here would shift the positions that main() looks up.
QList<QStringList> alternativesOf(const QString& expected) {
    QList<QStringList> alternatives;
    for (const QString& a : expected.split('|')) alternatives.append(a.split(' ', Qt::SkipEmptyParts));
    return alternatives;
}

// Interpolates between the two nearest sorted values. For {40, 80, 90, 100} and p = 0.05 the
// position is 0.05 * 3 = 0.15, which gives 40 + 40 * 0.15 = 46; p = 0 gives the minimum. The list
// is taken by value because it is sorted here. An empty list gives NaN, which the report prints as
// such.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    const double at = p * double(values.size() - 1);
    const size_t low = size_t(std::floor(at));
    // At p = 1, or with a single value, there is no next element, so the upper neighbour is the
    // last one itself.
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? std::nan("") : sum / double(values.size());
}

// The chance that a right word scores above a wrong one, ties counting half.
double auc(const std::vector<double>& right, const std::vector<double>& wrong) {
    // Compares each right score with each wrong one. Right {8, 5} against wrong {5, 2} wins 1 + 1
    // + 0.5 + 1 = 3.5 of 4 pairs, or 0.875; 0.5 would mean the scores tell nothing. With one side
    // empty, as in a run of a single item, there is no pair and the result is NaN.
    if (right.empty() || wrong.empty()) return std::nan("");
    double wins = 0;
    for (double r : right)
        for (double w : wrong) wins += r > w ? 1.0 : r == w ? 0.5 : 0.0;
    return wins / (double(right.size()) * double(wrong.size()));
}

// These words go into the dump's second column, so a script that reads the dump depends on them.
// The switch has no default, which lets the compiler warn when a new Kind has no name.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Correct:
            return "correct";
        case Kind::Substitution:
            return "substitution";
        case Kind::PhonemeError:
            return "phoneme";
        case Kind::Skip:
            return "skip";
        case Kind::NonAnswer:
            return "nonanswer";
        case Kind::Choice:
            return "choice";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    bool quick = false, heldOut = false;
    int threads = 3;
    QString dumpPath;
    // -1 runs the whole table; otherwise the index into items(), counted from 0.
    int only = -1;
    // An option that takes a value is recognised only when another argument follows it. Unknown
    // arguments are passed over without a message.
    for (int i = 1; i < argc; ++i) {
        const QString arg = argv[i];
        if (arg == "--quick")
            quick = true;
        else if (arg == "--held-out")
            heldOut = true;
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::max(1, atoi(argv[++i]));
        else if (arg == "--dump" && i + 1 < argc)
            dumpPath = argv[++i];
        else if (arg == "--item" && i + 1 < argc)
            only = atoi(argv[++i]);
    }
    const SpeechModel model = SpeechModel::installed();
    if (!model.isPresent()) {
        std::fprintf(stderr, "no PocketSphinx model; run scripts/setup\n");
        return 1;
    }
    // Holds the noise and the recordings, and is deleted with its contents when main() returns.
    // The workers are joined before that, so none still writes to it.
    QTemporaryDir dir;
    const QString noisePath = dir.filePath("pink.wav");
    // Made once and then only read, so the workers share it without a lock. Its own level hardly
    // matters, because finish() measures it and scales it for each recording.
    if (!run("sox", {"-n", "-r", "16000", "-c", "1", "-b", "16", noisePath, "synth", "20", "pinknoise", "vol",
                     "0.5"})) {
        std::fprintf(stderr, "sox failed\n");
        return 1;
    }
    const PcmAudio noise = readWav(noisePath).value_or(PcmAudio{});

    // The two voice lists differ in length and so in type; both sides of the choice have to become
    // spans before one variable can hold either.
    const std::span<const char* const> voices =
        heldOut ? std::span<const char* const>(kHeldOutVoices) : std::span<const char* const>(kVoices);
    std::vector<Job> jobs;
    for (int i = 0; i < items().size(); ++i) {
        const Item& item = items()[i];
        if (only >= 0 && i != only) continue;
        // Starts again for each item, so --quick picks the same voice, rate and condition
        // combinations for each spoken item and their scores can be set side by side.
        int n = 0;
        for (const char* voice : voices)
            for (int rate : kRates)
                for (const char* condition : kConditions) {
                    // Counted before the tests below, so that a skipped combination still takes
                    // its number.
                    const int which = n++;
                    // which / 3 numbers the voice and rate pair, which % 3 the condition, and one
                    // condition is kept for each pair in rotation. With the usual voices: en-us at
                    // 130 clean, en-us at 175 noise, en-gb at 130 reverb, en-gb at 175 clean
                    // again.
                    if (quick && which % 3 != (which / 3) % 3) continue;
                    // A tone or noise is made with the first voice and rate alone: three
                    // recordings, or one with --quick. The voices are compared as pointers, which
                    // works because both come from the same array.
                    if (!item.anyVoice && (voice != voices.front() || rate != kRates[0])) continue;
                    jobs.push_back({i, voice, rate, condition});
                }
    }

    // Sized before the threads start. Each job has its own slot, so workers write without a lock,
    // nothing is reallocated under them, and the report follows job order whichever worker
    // finishes first.
    std::vector<Outcome> outcomes(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // One scorer for each worker, kept for all its jobs, so the model is loaded once per
            // thread and no decoder is shared between threads.
            PronunciationScorer scorer(model);
            if (!scorer.isReady()) {
                failed = true;
                return;
            }
            // The atomic increment hands out each index once, so a worker that draws short
            // readings simply takes more of them. After a failure the others finish the job in
            // hand and stop.
            for (size_t j = next++; j < jobs.size() && !failed; j = next++) {
                const Job& job = jobs[j];
                const Item& item = items()[job.item];
                const std::optional<PcmAudio> audio = make(item, job, dir.path(), noise);
                if (!audio) {
                    std::fprintf(stderr, "could not make %s\n", qPrintable(item.said));
                    failed = true;
                    return;
                }
                Outcome& outcome = outcomes[j];
                outcome.job = job;
                // The length of the full recording, with its 800 ms of padding and before the cut
                // to the speech. The real-time factor is measured against it.
                outcome.audioMs = double(audio->durationMs());
                QElapsedTimer timer;
                // Started after the recording is made, so espeak-ng and sox are not timed, while
                // speech detection and scoring are.
                timer.start();
                // As the engine does: cut to the speech, or no usable speech.
                const std::optional<PcmAudio> speech = platform::SpeechActivity::speechOf(*audio);
                const auto score =
                    speech ? scorer.score(alternativesOf(item.expected), *speech) : std::nullopt;
                outcome.scoringMs = double(timer.nsecsElapsed()) / 1e6;
                outcome.refused = !score;
                if (score) {
                    outcome.score = *score;
                    double sum = 0;
                    for (double s : score->wordScores) sum += s;
                    // Ten times the mean word score, rounded down: words at 10, 5 and 8 give 230 /
                    // 3 = 76.7, so 76. Rounding down also turns a mean below 0.1 into a total of
                    // 0, which the tallies below take as rejected.
                    outcome.total = score->wordScores.isEmpty()
                                        ? 0
                                        : std::floor(sum * 10 / double(score->wordScores.size()));
                }
            }
        });
    for (std::thread& worker : workers) worker.join();
    // Stops before the report, since the slots of jobs not done hold defaults that would count as
    // real results.
    if (failed) return 1;

    // Null without --dump and also when the file can't be opened; the report is then printed with
    // no dump written.
    FILE* dump = dumpPath.isEmpty() ? nullptr : std::fopen(qPrintable(dumpPath), "w");

    std::map<QString, std::vector<double>> correctTotals;
    std::map<QString, int> noSpeech;  // correct readings the scorer took for no usable speech
    // Correct readings scored 0 (taken for something else), by room, for one word and for sentences:
    // the 5th percentiles above leave up to one in twenty of a voice's readings out.
    struct Zeros {
        int zero = 0, of = 0;
    };
    std::map<QString, std::array<Zeros, 2>> correctZeros;  // by room: one word, sentences
    std::vector<double> allCorrect;
    std::vector<double> rightWords, substituted, mispronounced;
    // The first half of the key is the item's index in items(), not its text. Scores from all
    // voices, rates and conditions run gather under one word.
    std::map<std::pair<int, int>, std::vector<double>> rightAt;  // (item's expected text, word) -> scores
    std::vector<double> skippedWords, skipNeighbours;
    int nonAnswers = 0, nonAnswersRejected = 0;
    int choices = 0, choicesRight = 0, nones = 0, nonesDetected = 0;
    // Sums over the recordings and not time on the clock: with three workers the scoring times
    // overlap, and each still counts in full.
    double audioMs = 0, scoringMs = 0;
    std::vector<double> rtfShort, rtfLong;
    QStringList notes;
    for (const Outcome& o : outcomes) {
        const Item& item = items()[o.job.item];
        audioMs += o.audioMs;
        scoringMs += o.scoringMs;
        (o.audioMs < 5000 ? rtfShort : rtfLong).push_back(o.scoringMs / o.audioMs);
        // The texts go in together in the last call, so a percent sign in one of them could not be
        // taken for a place marker. For the same reason the notes below insert this string last.
        const QString where = QStringLiteral("%1 %2 %3: \"%4\" for \"%5\"")
                                  .arg(o.job.voice)
                                  .arg(o.job.rate)
                                  .arg(o.job.condition, item.said, item.expected);
        if (dump) {
            // a line per recording (its word scores last), then one per placed phone
            QStringList words;
            for (double s : o.score.wordScores) words << QString::number(s, 'f', 3);
            std::fprintf(
                dump,
                "U\t%s\t%d\t%s\t%d\t%s\t%d\t%d\t%.0f\t%.2f\t%.3f\t%d\t%d\t%.2f\t%.2f\t%.2f\t"
                "%.2f:%.2f:%d:%s\t%s\n",
                kindName(item.kind), o.job.item, qPrintable(o.job.voice), o.job.rate,
                qPrintable(o.job.condition), int(o.refused), int(o.score.refused), o.total,
                o.score.utteranceGoodness, o.score.garbageShare, o.score.alternative, o.score.speechFrames,
                o.score.againstHesitation, o.score.warp, o.score.consonantsAgainstNone,
                o.score.againstFreeReading, o.score.againstFreeReadingPlaced, o.score.freeWordsShared,
                qPrintable(QString(o.score.freeReading).replace(u' ', u'_')), qPrintable(words.join(',')));
            // A refused recording has no phones and so writes no P lines. The word index w is also
            // tested against Item::wrong, which marks the phones of words read wrongly.
            for (int w = 0; w < o.score.phones.size(); ++w)
                for (const PronunciationScorer::Phone& phone : o.score.phones[w])
                    std::fprintf(dump, "P\t%s\t%d\t%s\t%d\t%s\t%d\t%d\t%s\t%d\t%.2f\t%d\t%.2f\t%.2f\t%.2f\n",
                                 kindName(item.kind), o.job.item, qPrintable(o.job.voice), o.job.rate,
                                 qPrintable(o.job.condition), w, int(item.wrong.contains(w)),
                                 phone.name.constData(), phone.frames, phone.goodness, int(phone.replaced),
                                 phone.rivalry, phone.classMargin, phone.competition);
        }
        switch (item.kind) {
            case Kind::Correct:
                // A refusal leaves the case here, so it appears in the "no speech" column and the
                // notes but does not pull down the totals, the zero counts or the right words'
                // scores.
                if (o.refused) {
                    ++noSpeech[o.job.voice];
                    notes << QStringLiteral("correct reading taken for no usable speech: %1").arg(where);
                    break;
                }
                correctTotals[o.job.voice].push_back(o.total);
                {
                    // Slot 0 is for a one-word expected text, slot 1 for a text with a space in
                    // it.
                    Zeros& zeros = correctZeros[o.job.condition][item.expected.contains(u' ') ? 1 : 0];
                    zeros.zero += o.total == 0.0;
                    ++zeros.of;
                }
                allCorrect.push_back(o.total);
                if (o.total < 60)
                    notes << QStringLiteral("correct reading scored %1: %2").arg(o.total).arg(where);
                for (int w = 0; w < o.score.wordScores.size(); ++w) {
                    rightWords.push_back(o.score.wordScores[w]);
                    rightAt[{o.job.item, w}].push_back(o.score.wordScores[w]);
                }
                break;
            case Kind::Substitution:
            case Kind::PhonemeError:
                // A refused reading, or a word the score does not reach, counts as 0: the error
                // was caught as firmly as it can be. Leaving such words out would make the AUC
                // judge only the errors that got through.
                for (int w : item.wrong)
                    (item.kind == Kind::Substitution ? substituted : mispronounced)
                        .push_back(o.refused || w >= o.score.wordScores.size() ? 0.0 : o.score.wordScores[w]);
                break;
            case Kind::Skip:
                // Unlike the case above, a refused reading adds nothing here, because it has no
                // word scores to go through.
                for (int w = 0; w < o.score.wordScores.size(); ++w)
                    (item.wrong.contains(w) ? skippedWords : skipNeighbours).push_back(o.score.wordScores[w]);
                break;
            case Kind::NonAnswer:
                ++nonAnswers;
                if (o.refused || o.total == 0)
                    ++nonAnswersRejected;
                else
                    notes << QStringLiteral("non-answer scored %1: %2").arg(o.total).arg(where);
                break;
            case Kind::Choice: {
                // Stricter than a total of 0, which rounding down can produce from small scores:
                // words at 0.1 and 0 give a total of 0 but are not all zero. With no word scores
                // at all it stays true.
                bool allZero = true;
                for (double s : o.score.wordScores) allZero = allZero && s == 0;
                if (item.alternative < 0) {
                    ++nones;
                    if (o.refused || allZero)
                        ++nonesDetected;
                    else
                        notes << QStringLiteral("none of them read, scored %1 as %2: %3")
                                     .arg(o.total)
                                     .arg(o.score.alternative)
                                     .arg(where);
                } else {
                    ++choices;
                    // Finding the right alternative is not enough; it must also score at least 50.
                    // In the note for a miss, a refusal shows as answer -1.
                    if (!o.refused && o.score.alternative == item.alternative && o.total >= 50)
                        ++choicesRight;
                    else
                        notes << QStringLiteral("choice %1 read, answered %2 scored %3: %4")
                                     .arg(item.alternative)
                                     .arg(o.refused ? -1 : o.score.alternative)
                                     .arg(o.total)
                                     .arg(where);
                }
                break;
            }
        }
    }
    if (dump) std::fclose(dump);

    // The same sentence's word, read right by the same voices, against it read wrong.
    std::vector<double> rightSubstituted, rightMispronounced;
    // For each wrongly read word, collects the scores of that word from the Correct item with the
    // same text. Judging "cat" against "cat" keeps words that are easier or harder to score from
    // blurring the comparison, as they can in the AUC against every right word.
    for (const Item& item : items())
        if (item.kind == Kind::Substitution || item.kind == Kind::PhonemeError)
            for (int i = 0; i < items().size(); ++i)
                if (items()[i].kind == Kind::Correct && items()[i].expected == item.expected)
                    for (int w : item.wrong) {
                        // A word with no scores, for instance when --item left its correct reading
                        // out, gets an empty list here and adds nothing.
                        const auto& scores = rightAt[{i, w}];
                        (item.kind == Kind::Substitution ? rightSubstituted : rightMispronounced)
                            .insert((item.kind == Kind::Substitution ? rightSubstituted : rightMispronounced)
                                        .end(),
                                    scores.begin(), scores.end());
                    }

    std::printf("%zu recordings, %s\n\n", outcomes.size(),
                quick ? "one condition per voice and rate" : "every condition");
    std::printf("correct readings scored, total 0-100   (goal: 5th percentile >= 70 in every voice)\n");
    std::printf("  %-16s %5s %6s %6s %6s %10s\n", "voice", "n", "mean", "p5", "min", "no speech");
    int noSpeechAll = 0;
    for (const auto& [voice, totals] : correctTotals) {
        noSpeechAll += noSpeech[voice];
        // n counts scored readings only, so refused ones have to be read from the last column. The
        // minimum is the percentile at 0.
        std::printf("  %-16s %5zu %6.1f %6.1f %6.1f %10d\n", qPrintable(voice), totals.size(), mean(totals),
                    percentile(totals, 0.05), percentile(totals, 0.0), noSpeech[voice]);
    }
    std::printf("  %-16s %5zu %6.1f %6.1f %6.1f %10d\n", "all", allCorrect.size(), mean(allCorrect),
                percentile(allCorrect, 0.05), percentile(allCorrect, 0.0), noSpeechAll);
    std::printf(
        "  no speech: taken for no usable speech (by the speech detection or the scorer), not scored\n");
    QStringList rooms;
    for (const char* condition : kConditions) {
        // The pair unpacks in slot order, one word first and then sentences. A condition with no
        // correct readings gets a fresh entry of zeros and prints as 0 of 0.
        const auto& [word, sentence] = correctZeros[QString::fromLatin1(condition)];
        rooms << QStringLiteral("%1 %2 of %3 / %4 of %5")
                     .arg(QLatin1StringView(condition))
                     .arg(word.zero)
                     .arg(word.of)
                     .arg(sentence.zero)
                     .arg(sentence.of);
    }
    std::printf("  scored 0, one word / sentences: %s\n", qPrintable(rooms.join(QStringLiteral("; "))));
    std::printf("\nword-level AUC, right words above wrong ones\n");
    std::printf(
        "  substitution:  %.3f against every right word, %.3f against the same word read right   (goal >= "
        "0.95)\n",
        auc(rightWords, substituted), auc(rightSubstituted, substituted));
    std::printf(
        "  phoneme error: %.3f against every right word, %.3f against the same word read right   (goal >= "
        "0.8)\n",
        auc(rightWords, mispronounced), auc(rightMispronounced, mispronounced));
    std::printf("  mean word score: right %.2f, substituted %.2f, one phoneme wrong %.2f\n", mean(rightWords),
                mean(substituted), mean(mispronounced));
    // The share of exact zeros, in percent. An empty list gives 0 rather than a division by zero.
    const auto zeros = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : 100.0 * double(std::count(v.begin(), v.end(), 0.0)) / double(v.size());
    };
    std::printf("\nskipped words: mean score %.2f, %.0f %% scored 0; their neighbours' mean %.2f\n",
                mean(skippedWords), zeros(skippedWords), mean(skipNeighbours));
    // The divisor is at least 1, so a run without non-answers prints 0 of 0 and 0.0 %.
    std::printf("non-answers scored 0 or refused: %d of %d (%.1f %%)   (goal: all)\n", nonAnswersRejected,
                nonAnswers, 100.0 * nonAnswersRejected / std::max(nonAnswers, 1));
    std::printf(
        "multiple choice: %d of %d right (%.1f %%, goal >= 95 %%); none of them read: %d of %d told\n",
        choicesRight, choices, 100.0 * choicesRight / std::max(choices, 1), nonesDetected, nones);
    // Readings scored side by side share the machine: bench_speech times one at a time.
    std::printf(
        "real-time factor, %d scored at once: %.3f overall; recordings under 5 s median %.3f, longer median "
        "%.3f   (goal < 0.3, one at a time: bench_speech)\n",
        threads, scoringMs / audioMs, percentile(rtfShort, 0.5), percentile(rtfLong, 0.5));
    if (!notes.isEmpty()) {
        constexpr qsizetype kShown = 40;
        // Notes follow job order, so a shortened list shows the misses of the earliest items in
        // the table and not the worst ones.
        if (notes.size() > kShown)
            std::printf("\nmisses (the first %lld of %lld):\n", kShown, qsizetype(notes.size()));
        else
            std::printf("\nmisses (%lld):\n", qsizetype(notes.size()));
        for (qsizetype i = 0; i < std::min(kShown, notes.size()); ++i)
            std::printf("  %s\n", qPrintable(notes[i]));
    }
    // The goals are printed for a reader to judge and do not affect the exit code; 1 is returned
    // only when the bench could not be carried out.
    return 0;
}
