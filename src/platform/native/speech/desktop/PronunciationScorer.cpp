#include "platform/native/speech/desktop/PronunciationScorer.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"

namespace platform {

namespace {
constexpr const char* kPhoneLoop = "phones";
constexpr const char* kAlignment = "expected";
constexpr int kFramesPerSecond = 100;

// The model's phones, each also a one-phone word of the garbage loops. Neighbouring expected words
// take their garbage from different sets, so that two garbage runs in a row still tell apart.
constexpr const char* kPhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                   "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                   "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                   "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};
constexpr const char* kGarbageSets[] = {"_a_", "_b_"};

// The chance of a garbage phone in place of an expected word: low enough that no correctly read word
// of the measured readings went to garbage, high enough that most replaced words did.
constexpr double kGarbagePhoneProbability = 1e-4;

QByteArray garbageWord(int set, const char* phone) {
    return QByteArray(kGarbageSets[set]) + QByteArray(phone).toLower();
}

// -1 for a word of no garbage set
int garbageSetOf(const QByteArray& word) {
    for (int set = 0; set < 2; ++set)
        if (word.startsWith(kGarbageSets[set])) return set;
    return -1;
}

bool isFiller(const QByteArray& word) {
    return word.startsWith('<') || word.startsWith('[') || word.startsWith('+');
}

// Below this level a 10 ms frame is taken for silence: a quiet room's microphone stays well under it.
constexpr double kSilenceDb = -42.0;

// How long the recording is louder than silence, in ms.
std::int64_t voicedMs(const PcmAudio& audio) {
    const auto* samples = reinterpret_cast<const qint16*>(audio.samples.constData());
    const std::int64_t frame = audio.sampleRate / kFramesPerSecond;
    const double threshold = std::pow(10.0, kSilenceDb / 10.0) * 32768.0 * 32768.0;
    std::int64_t voiced = 0;
    for (std::int64_t begin = 0; frame > 0 && begin + frame <= audio.frameCount(); begin += frame) {
        double sum = 0.0;
        for (std::int64_t i = begin; i < begin + frame; ++i) sum += double(samples[i]) * samples[i];
        if (sum / double(frame) >= threshold) ++voiced;
    }
    return voiced * 1000 / kFramesPerSecond;
}
}  // namespace

SpeechModel SpeechModel::installed() {
    const QString root = QStringLiteral("/usr/share/pocketsphinx/model/en-us/");
    return {.acousticModel = root + QStringLiteral("en-us"),
            .dictionary = root + QStringLiteral("cmudict-en-us.dict"),
            .phoneLanguageModel = root + QStringLiteral("en-us-phone.lm.bin")};
}

bool SpeechModel::isPresent() const {
    return QFileInfo(acousticModel + QStringLiteral("/mdef")).isFile() && QFileInfo(dictionary).isFile() &&
           QFileInfo(phoneLanguageModel).isFile();
}

PronunciationScorer::PronunciationScorer(const SpeechModel& model) {
    err_set_logfp(nullptr);
    const QByteArray hmm = model.acousticModel.toLocal8Bit();
    const QByteArray dict = model.dictionary.toLocal8Bit();
    const QByteArray phoneLm = model.phoneLanguageModel.toLocal8Bit();
    // Every senone scored in every frame makes the two searches' acoustic scores comparable; the
    // wide beams keep a poorly read word's path alive to be measured.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE,                            //
                                   "-hmm", hmm.constData(), "-dict", dict.constData(),  //
                                   "-compallsen", "yes", "-beam", "1e-80", "-wbeam", "1e-60", "-pbeam", "1e-80",
                                   "-remove_silence", "no", "-remove_noise", "no", "-allphone_ci", "yes", nullptr);
    if (!config) {
        log(QStringLiteral("speech: the recogniser's settings were refused"));
        return;
    }
    _decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (!_decoder) {
        log(QStringLiteral("speech: cannot load the speech model from %1").arg(model.acousticModel));
        return;
    }
    bool ok = ps_set_allphone_file(_decoder, kPhoneLoop, phoneLm.constData()) == 0;
    const int phones = int(std::size(kPhones));
    for (int set = 0; ok && set < 2; ++set)
        for (int i = 0; ok && i < phones; ++i)
            ok = ps_add_word(_decoder, garbageWord(set, kPhones[i]).constData(), kPhones[i],
                             set == 1 && i == phones - 1) >= 0;
    if (!ok) {
        log(QStringLiteral("speech: cannot prepare the phone loop"));
        ps_free(_decoder);
        _decoder = nullptr;
    }
}

PronunciationScorer::~PronunciationScorer() {
    if (_decoder) ps_free(_decoder);
}

double PronunciationScorer::wordScore(double goodness) {
    if (std::isnan(goodness)) return 0.0;
    return 10.0 * std::clamp((goodness - kPoorGoodness) / (kGoodGoodness - kPoorGoodness), 0.0, 1.0);
}

QByteArray PronunciationScorer::dictionaryEntry(const QString& word) const {
    QByteArray entry = word.toLower().toUtf8();
    // Quotes around a word are not part of it.
    while (!entry.isEmpty() && (entry.front() == '\'' || entry.front() == '-')) entry.remove(0, 1);
    while (!entry.isEmpty() && (entry.back() == '\'' || entry.back() == '-')) entry.chop(1);
    if (entry.isEmpty() || garbageSetOf(entry) >= 0) return {};
    char* phones = ps_lookup_word(_decoder, entry.constData());
    if (!phones) return {};
    ckd_free(phones);
    return entry;
}

QList<PronunciationScorer::Segment> PronunciationScorer::decode(const char* search, const PcmAudio& audio,
                                                                int* pathScore) {
    QList<Segment> segments;
    if (ps_set_search(_decoder, search) != 0 || ps_start_utt(_decoder) != 0) return segments;
    const auto* samples = reinterpret_cast<const int16*>(audio.samples.constData());
    ps_process_raw(_decoder, samples, size_t(audio.frameCount()), FALSE, TRUE);
    ps_end_utt(_decoder);
    int32 score = 0;
    if (!ps_get_hyp(_decoder, &score)) return segments;
    if (pathScore) *pathScore = score;
    for (ps_seg_t* seg = ps_seg_iter(_decoder); seg; seg = ps_seg_next(seg)) {
        Segment segment;
        // The empty transition out of a garbage loop comes back as "(NULL)".
        const char* word = ps_seg_word(seg);
        if (word && std::strcmp(word, "(NULL)") != 0) segment.word = word;
        ps_seg_frames(seg, &segment.first, &segment.last);
        int32 ascr = 0, lscr = 0, lback = 0;
        ps_seg_prob(seg, &ascr, &lscr, &lback);
        segment.acoustic = ascr;
        segments.append(segment);
    }
    return segments;
}

fsg_model_s* PronunciationScorer::grammar(const QList<QByteArray>& entries) {
    const int words = int(entries.size());
    logmath_t* logmath = ps_get_logmath(_decoder);
    const float lw = cmd_ln_float32_r(ps_get_config(_decoder), "-lw");
    const auto logp = [&](double p) { return int32(logmath_log(logmath, p) * lw); };
    // States 0..words mark the word boundaries; words + 1 + i is the garbage loop of word i.
    fsg_model_t* fsg = fsg_model_init(kAlignment, logmath, lw, 2 * words + 1);
    fsg->start_state = 0;
    fsg->final_state = words;
    const int32 garbage = logp(kGarbagePhoneProbability / double(std::size(kPhones)));
    for (int i = 0; i < words; ++i) {
        if (!entries[i].isEmpty())
            fsg_model_trans_add(fsg, i, i + 1, 0, fsg_model_word_add(fsg, entries[i].constData()));
        const int loop = words + 1 + i;
        for (const char* phone : kPhones) {
            const int wid = fsg_model_word_add(fsg, garbageWord(i % 2, phone).constData());
            fsg_model_trans_add(fsg, i, loop, garbage, wid);
            fsg_model_trans_add(fsg, loop, loop, garbage, wid);
        }
        fsg_model_null_trans_add(fsg, loop, i + 1, 0);
    }
    return fsg;
}

std::optional<PronunciationScorer::Alignment> PronunciationScorer::align(const QList<QByteArray>& entries,
                                                                         const PcmAudio& audio) {
    fsg_model_t* fsg = grammar(entries);
    // The search replaced here is never the active one: the phone loop ran last.
    ps_set_search(_decoder, kPhoneLoop);
    const bool set = ps_set_fsg(_decoder, kAlignment, fsg) == 0;
    fsg_model_free(fsg);
    if (!set) return std::nullopt;
    Alignment alignment;
    alignment.segments = decode(kAlignment, audio, &alignment.pathScore);
    ps_set_search(_decoder, kPhoneLoop);
    ps_unset_search(_decoder, kAlignment);
    if (alignment.segments.isEmpty()) return std::nullopt;
    return alignment;
}

QList<double> PronunciationScorer::goodness(int words, const Alignment& alignment, const QList<double>& loop) {
    QList<double> goodness(words, std::numeric_limits<double>::quiet_NaN());
    // Walk the path: a placed word takes the next position; a garbage run fills one.
    int position = 0;
    int garbageRun = -1;
    for (const Segment& segment : alignment.segments) {
        if (isFiller(segment.word)) continue;
        const int set = garbageSetOf(segment.word);
        // A run ends at the loop's empty exit, at the other set's garbage or at a word.
        if (garbageRun >= 0 && set != garbageRun) {
            ++position;
            garbageRun = -1;
        }
        if (segment.word.isEmpty()) continue;
        if (set >= 0) {
            garbageRun = set;
            continue;
        }
        if (position >= words) break;
        const int frames = segment.last - segment.first + 1;
        double free = 0.0;
        for (int f = segment.first; f <= segment.last && f < loop.size(); ++f) free += loop[f];
        if (frames > 0) goodness[position] = (double(segment.acoustic) - free) / frames;
        ++position;
    }
    return goodness;
}

std::optional<PronunciationScorer::Score> PronunciationScorer::score(const QList<QStringList>& alternatives,
                                                                     const PcmAudio& audio) {
    if (!_decoder || audio.sampleRate != 16000 || audio.channels != 1 || alternatives.isEmpty()) return std::nullopt;
    if (voicedMs(audio) < kMinSpeechMs) return std::nullopt;

    // The free phone loop's acoustic score per frame, each phone's spread evenly over its frames.
    const QList<Segment> phones = decode(kPhoneLoop, audio);
    QList<double> loop(ps_get_n_frames(_decoder), 0.0);
    for (const Segment& segment : phones) {
        const int frames = segment.last - segment.first + 1;
        if (frames <= 0) continue;
        for (int f = segment.first; f <= segment.last && f < loop.size(); ++f)
            loop[f] = double(segment.acoustic) / frames;
    }

    // The alternative read is the one whose alignment explains the recording best.
    std::optional<Score> best;
    int bestPath = 0;
    for (qsizetype i = 0; i < alternatives.size(); ++i) {
        QList<QByteArray> entries;
        for (const QString& word : alternatives[i]) entries.append(dictionaryEntry(word));
        if (std::all_of(entries.begin(), entries.end(), [](const QByteArray& e) { return e.isEmpty(); })) continue;
        const std::optional<Alignment> alignment = align(entries, audio);
        if (best && (!alignment || alignment->pathScore <= bestPath)) continue;
        Score score;
        score.alternative = int(i);
        // Speech that no path through the expected words explains placed none of them.
        score.goodness = alignment ? goodness(int(entries.size()), *alignment, loop)
                                   : QList<double>(entries.size(), std::numeric_limits<double>::quiet_NaN());
        for (double g : score.goodness) score.wordScores.append(wordScore(g));
        fillUnknownWords(entries, score.wordScores);
        best = score;
        bestPath = alignment ? alignment->pathScore : std::numeric_limits<int>::min();
    }
    if (!best) log(QStringLiteral("speech: no expected word is in the dictionary"));
    return best;
}

void PronunciationScorer::fillUnknownWords(const QList<QByteArray>& entries, QList<double>& scores) {
    // A word the dictionary lacks takes the mean of its nearest known neighbours on either side.
    const qsizetype count = entries.size();
    const QList<double> known = scores;
    for (qsizetype i = 0; i < count; ++i) {
        if (!entries[i].isEmpty()) continue;
        double sum = 0.0;
        int neighbours = 0;
        for (qsizetype j = i - 1; j >= 0; --j)
            if (!entries[j].isEmpty()) {
                sum += known[j];
                ++neighbours;
                break;
            }
        for (qsizetype j = i + 1; j < count; ++j)
            if (!entries[j].isEmpty()) {
                sum += known[j];
                ++neighbours;
                break;
            }
        scores[i] = neighbours > 0 ? sum / neighbours : 0.0;
    }
}

}  // namespace platform
