#include "platform/native/speech/desktop/PronunciationScorer.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/log/Log.h"

namespace platform {

namespace {
constexpr const char* kPhoneLoop = "phones";
constexpr const char* kAlignment = "expected";
constexpr int kFramesPerSecond = 100;

// The model's phones, each also a one-phone word of the garbage loops. Each alternative has two sets
// of them, and neighbouring words take their garbage from different sets, so that a garbage run
// tells its alternative and two runs in a row still tell apart.
constexpr const char* kPhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                   "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                   "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                   "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};

// The chance of a garbage phone in place of an expected word: low enough that no correctly read word
// of the measured readings went to garbage, high enough that most replaced words did.
constexpr double kGarbagePhoneProbability = 1e-4;

QByteArray garbageWord(int set, const char* phone) {
    return "_g" + QByteArray::number(set) + '_' + QByteArray(phone).toLower();
}

// -1 for a word of no garbage set
int garbageSetOf(const QByteArray& word) {
    if (!word.startsWith("_g")) return -1;
    const qsizetype end = word.indexOf('_', 2);
    bool ok = false;
    const int set = end > 2 ? word.mid(2, end - 2).toInt(&ok) : -1;
    return ok ? set : -1;
}

// A word's alternative pronunciations come back as "word(2)".
QByteArray baseWord(const QByteArray& word) {
    const qsizetype open = word.indexOf('(');
    return open > 0 && word.endsWith(')') ? word.left(open) : word;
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
    if (ps_set_allphone_file(_decoder, kPhoneLoop, phoneLm.constData()) != 0 || !addGarbageSets(2)) {
        log(QStringLiteral("speech: cannot prepare the phone loop"));
        ps_free(_decoder);
        _decoder = nullptr;
    }
}

PronunciationScorer::~PronunciationScorer() {
    if (_decoder) ps_free(_decoder);
}

bool PronunciationScorer::addGarbageSets(int sets) {
    const int phones = int(std::size(kPhones));
    for (int set = _garbageSets; set < sets; ++set)
        for (int i = 0; i < phones; ++i)
            if (ps_add_word(_decoder, garbageWord(set, kPhones[i]).constData(), kPhones[i],
                            set == sets - 1 && i == phones - 1) < 0)
                return false;
    _garbageSets = std::max(_garbageSets, sets);
    return true;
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

QList<PronunciationScorer::Segment> PronunciationScorer::decode(const char* search, const PcmAudio& audio) {
    QList<Segment> segments;
    if (ps_set_search(_decoder, search) != 0 || ps_start_utt(_decoder) != 0) return segments;
    const auto* samples = reinterpret_cast<const int16*>(audio.samples.constData());
    ps_process_raw(_decoder, samples, size_t(audio.frameCount()), FALSE, TRUE);
    ps_end_utt(_decoder);
    int32 score = 0;
    if (!ps_get_hyp(_decoder, &score)) return segments;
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

fsg_model_s* PronunciationScorer::grammar(const QList<QList<QByteArray>>& alternatives) {
    logmath_t* logmath = ps_get_logmath(_decoder);
    const float lw = cmd_ln_float32_r(ps_get_config(_decoder), "-lw");
    const int32 garbage = int32(logmath_log(logmath, kGarbagePhoneProbability / double(std::size(kPhones))) * lw);
    int states = 2;
    for (const QList<QByteArray>& entries : alternatives) states += 2 * int(entries.size()) + 1;
    // State 0 starts every alternative, state 1 ends them. An alternative of n words has the states
    // first..first + n at its word boundaries and first + n + 1 + i for the garbage loop of word i.
    fsg_model_t* fsg = fsg_model_init(kAlignment, logmath, lw, states);
    fsg->start_state = 0;
    fsg->final_state = 1;
    int first = 2;
    for (qsizetype a = 0; a < alternatives.size(); ++a) {
        const QList<QByteArray>& entries = alternatives[a];
        const int words = int(entries.size());
        // An empty alternative would let silence alone end the path.
        if (words > 0) fsg_model_null_trans_add(fsg, 0, first, 0);
        fsg_model_null_trans_add(fsg, first + words, 1, 0);
        for (int i = 0; i < words; ++i) {
            if (!entries[i].isEmpty())
                fsg_model_trans_add(fsg, first + i, first + i + 1, 0, fsg_model_word_add(fsg, entries[i].constData()));
            const int loop = first + words + 1 + i;
            for (const char* phone : kPhones) {
                const int wid = fsg_model_word_add(fsg, garbageWord(2 * int(a) + i % 2, phone).constData());
                fsg_model_trans_add(fsg, first + i, loop, garbage, wid);
                fsg_model_trans_add(fsg, loop, loop, garbage, wid);
            }
            fsg_model_null_trans_add(fsg, loop, first + i + 1, 0);
        }
        first += 2 * words + 1;
    }
    return fsg;
}

QList<PronunciationScorer::Segment> PronunciationScorer::align(const QList<QList<QByteArray>>& alternatives,
                                                               const PcmAudio& audio) {
    fsg_model_t* fsg = grammar(alternatives);
    // The search replaced here is never the active one: the phone loop ran last.
    ps_set_search(_decoder, kPhoneLoop);
    const bool set = ps_set_fsg(_decoder, kAlignment, fsg) == 0;
    fsg_model_free(fsg);
    if (!set) return {};
    const QList<Segment> segments = decode(kAlignment, audio);
    ps_set_search(_decoder, kPhoneLoop);
    ps_unset_search(_decoder, kAlignment);
    return segments;
}

int PronunciationScorer::alternativeOf(const QList<Segment>& segments, const QList<QList<QByteArray>>& alternatives) {
    // A garbage run names its alternative; a path of words alone matches its alternative's words.
    QList<QByteArray> words;
    for (const Segment& segment : segments) {
        if (isFiller(segment.word) || segment.word.isEmpty()) continue;
        const int set = garbageSetOf(segment.word);
        if (set >= 0) return std::min(set / 2, int(alternatives.size()) - 1);
        words.append(baseWord(segment.word));
    }
    for (qsizetype a = 0; a < alternatives.size(); ++a)
        if (alternatives[a] == words) return int(a);
    return 0;
}

QList<double> PronunciationScorer::goodness(int words, int alternative, const QList<Segment>& path,
                                            const QList<double>& loop) {
    QList<double> goodness(words, std::numeric_limits<double>::quiet_NaN());
    // Walk the path: a placed word takes the next position; a garbage run fills one.
    int position = 0;
    int garbageRun = -1;
    for (const Segment& segment : path) {
        if (isFiller(segment.word)) continue;
        const int set = segment.word.isEmpty() ? -1 : garbageSetOf(segment.word) - 2 * alternative;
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

    QList<QList<QByteArray>> entries;
    bool known = false;
    for (const QStringList& words : alternatives) {
        QList<QByteArray>& list = entries.emplace_back();
        for (const QString& word : words) {
            list.append(dictionaryEntry(word));
            known = known || !list.back().isEmpty();
        }
    }
    if (!known) {
        log(QStringLiteral("speech: no expected word is in the dictionary"));
        return std::nullopt;
    }
    if (!addGarbageSets(2 * int(alternatives.size()))) return std::nullopt;

    // All alternatives in one grammar: the path through it is the one read. Speech that no path
    // explains placed no word of the first.
    const QList<Segment> path = align(entries, audio);
    Score score;
    score.alternative = path.isEmpty() ? 0 : alternativeOf(path, entries);
    const QList<QByteArray>& chosen = entries[score.alternative];
    score.goodness = goodness(int(chosen.size()), score.alternative, path, loop);
    for (double g : score.goodness) score.wordScores.append(wordScore(g));
    fillUnknownWords(chosen, score.wordScores);
    return score;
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
