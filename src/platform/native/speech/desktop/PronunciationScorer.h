#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/media/PcmAudio.h"

struct ps_decoder_s;
struct fsg_model_s;

namespace platform {

// The US English model of Debian's pocketsphinx-en-us.
struct SpeechModel final {
    QString acousticModel;  // folder
    QString dictionary;
    QString phoneLanguageModel;

    static SpeechModel installed();
    bool isPresent() const;
};

// Scores each expected word's pronunciation: the recording is aligned to the expected words and
// decoded by a free phone loop; a word's goodness is its aligned acoustic score minus the loop's
// over the same frames, per frame. Each expected word may instead be taken by a garbage phone
// loop, so a word that was not said is not forced onto its neighbours' frames. Not thread-safe:
// one scoring at a time.
class PronunciationScorer final {
public:
    struct Score {
        int alternative = 0;
        QList<double> wordScores;  // 0 to 10
        QList<double> goodness;    // per word; NaN where the word was not placed
    };

    // Goodness at or above kGoodGoodness scores 10, at or below kPoorGoodness 0, linear between.
    static constexpr double kGoodGoodness = -30.0;
    static constexpr double kPoorGoodness = -100.0;
    // Less speech than this, or no speech above a quiet room's level, is no usable speech.
    static constexpr int kMinSpeechMs = 300;

    explicit PronunciationScorer(const SpeechModel& model);
    ~PronunciationScorer();
    PronunciationScorer(const PronunciationScorer&) = delete;
    PronunciationScorer& operator=(const PronunciationScorer&) = delete;

    bool isReady() const { return _decoder != nullptr; }

    // 16 kHz mono; nullopt when the recording holds no usable speech or nothing can be scored.
    std::optional<Score> score(const QList<QStringList>& alternatives, const PcmAudio& audio);

    static double wordScore(double goodness);

private:
    struct Segment {
        QByteArray word;
        int first = 0;
        int last = 0;
        int acoustic = 0;
    };
    struct Alignment {
        int pathScore = 0;
        QList<Segment> segments;
    };

    QList<Segment> decode(const char* search, const PcmAudio& audio, int* pathScore = nullptr);
    // entries: each expected word's dictionary entry, empty where the dictionary has none.
    std::optional<Alignment> align(const QList<QByteArray>& entries, const PcmAudio& audio);
    fsg_model_s* grammar(const QList<QByteArray>& entries);
    static QList<double> goodness(int words, const Alignment& alignment, const QList<double>& loop);
    static void fillUnknownWords(const QList<QByteArray>& entries, QList<double>& scores);
    QByteArray dictionaryEntry(const QString& word) const;

    ps_decoder_s* _decoder = nullptr;
};

}  // namespace platform
