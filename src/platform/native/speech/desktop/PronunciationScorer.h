#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/PcmAudio.h"
#include "platform/native/speech/desktop/SenoneScores.h"

struct ps_decoder_s;
struct fsg_model_s;

namespace platform {

// The US English model of Debian's pocketsphinx-en-us.
struct SpeechModel final {
    QString acousticModel;  // folder
    QString dictionary;
    QString phoneLanguageModel;
    QString languageModel;  // of English words; the free recogniser's

    static SpeechModel installed();
    bool isPresent() const;
};

// Scores each expected word's pronunciation by goodness of pronunciation. A woman's or a child's
// voice, told by its pitch, is heard with its frequencies lowered toward the men's voices most of
// the model learnt from. The recording is aligned
// to the expected words spelt out phone by phone, and decoded by a free loop of the same phones, so
// both searches score the same acoustic units; a phone's goodness is its aligned acoustic score minus
// the loop's over the same frames, per frame, at most about 0 when it was said right. It is weighed
// with how the phone fares against its rivals in its place (the phones of its class a learner says
// for it): over its frames as a whole (rivalry), frame by frame (class margin), and by the classical
// test: that phone, or a rival, the phones around it realigned (competition). A word scores its
// phones' mean, its weakest phone weighted by its competition.
// Each expected word may instead be taken by garbage phones or skipped, so
// a word that was not said is not forced onto its neighbours' frames;
// it scores 0. A recording that is mostly garbage, aligns too poorly as a whole, or (for a one-word
// answer) is explained nearly as well by hesitation sounds alone or fits its consonants no better
// than leaving them out, or is heard by a free recogniser of common English words as another word
// that fits far better, or (for a sentence) has not one of its words heard where it stands when any
// short common word may take each one's place, was a reading of something else: every word scores
// 0. Each alternative
// of a multiple choice is aligned as one sentence, with its garbage and replaced phones; the one read is
// the one whose alignment explains the speech best, the speech it leaves to garbage or silence and the
// phones it squeezes counted against it, and it is refused as that sentence would be, or when its path
// scores too far below the free loop's. Not thread-safe: one scoring at a time.
class PronunciationScorer final {
public:
    struct Phone {
        QByteArray name;  // as the model spells it
        int frames = 0;
        double goodness = 0;
        bool replaced = false;  // heard in place of the expected phone, which scores its class's credit
        // The phone of its class that the alignment placed where it was said (see consonantsTakenBack);
        // empty: itself.
        QByteArray placedAs{};
        // Its aligned acoustic score less that of the same frames in a search where every placed
        // phone, in order, may be itself or any of its rivals: about 0 when none of them fits
        // better. NaN where not measured.
        double rivalry = std::numeric_limits<double>::quiet_NaN();
        // Per frame of it, the best senone score of its own phone less that of its best rival: 0
        // when no rival fits any frame better. NaN where not measured.
        double classMargin = std::numeric_limits<double>::quiet_NaN();
        // The score of the placed phones around it aligned in order over their frames, less that of
        // the same alignment with it alone free to be any of its rivals: above 0 when it fits there
        // better than each of them. NaN where not measured.
        double competition = std::numeric_limits<double>::quiet_NaN();
    };
    struct Score {
        int alternative = 0;
        // Every word scores 0: the recording was something other than the expected words, or for a
        // multiple choice none of the alternatives was read.
        bool refused = false;
        QList<double> wordScores;  // 0 to 10
        QList<double>
            goodness;  // per word: its phones' calibrated mean, weakest weighted; NaN where not placed
        QList<QList<Phone>> phones;    // per word, as aligned; empty where not placed
        double utteranceGoodness = 0;  // per frame of every placed phone
        // Of the speech, the share no rightly sounding expected phone explains.
        double garbageShare = 0;
        int speechFrames = 0;
        // The best path's whole score, its skips given back, less that of a search of hesitation
        // sounds and silence alone, per frame of the recording; infinite where not measured.
        double againstHesitation = std::numeric_limits<double>::infinity();
        // A one-word answer's placed phones aligned in order, less the same with each consonant free
        // to be left out, per frame of its consonants: 0 when each fits its frames better than none.
        // NaN where not measured.
        double consonantsAgainstNone = std::numeric_limits<double>::quiet_NaN();
        // The front end heard the recording with its frequencies under 5 kHz divided by this.
        double warp = 1.0;
        // For a one-word answer, what a free recogniser of common English words and the expected ones
        // heard, and how many of the expected words (of the alternative read) sound as one of them;
        // for a sentence, what a reading of each expected word in its place, as itself or as a common
        // word, heard, and how many of its words of two or more phones it heard as themselves; -1
        // where not measured.
        QString freeReading;
        int freeWordsShared = -1;
        // The best path's whole score less the free recogniser's, per frame of the recording: about 0
        // or above when that heard the expected word, far below when another word fits the speech
        // better. NaN where not measured.
        double againstFreeReading = std::numeric_limits<double>::quiet_NaN();
        // The same of their acoustic scores over the placed phones' frames alone, per frame of them.
        double againstFreeReadingPlaced = std::numeric_limits<double>::quiet_NaN();
    };

    explicit PronunciationScorer(const SpeechModel& model);
    ~PronunciationScorer();
    PronunciationScorer(const PronunciationScorer&) = delete;
    PronunciationScorer& operator=(const PronunciationScorer&) = delete;

    bool isReady() const { return _decoder != nullptr; }

    // 16 kHz mono, cut to its speech (SpeechActivity tells whether it holds any); nullopt when nothing
    // can be scored.
    std::optional<Score> score(const QList<QStringList>& alternatives, const PcmAudio& audio);

    // A phone's goodness as 0 (surely wrong) to 1 (right), by its class's measured range.
    static double phoneScore(const QByteArray& phone, double goodness);
    // A placed phone's 0 to 1: by its goodness, its rivalry, its class margin and its competition, in
    // its class's fitted shares, and no more than a goodness far below its class's allows; a replaced
    // phone's is its class's credit for one.
    static double phoneScore(const Phone& phone);
    // A word's 0 to 1 from its placed phones: the power mean of their 0 to 1, each weighed by its
    // class, with the weakest phone by its competition weighted.
    static double wordGoodness(const QList<Phone>& phones);

private:
    struct Segment {
        QByteArray word;
        int first = 0;
        int last = 0;
        int acoustic = 0;
    };
    using Pronunciation = QList<QByteArray>;  // phones
    // Each frame's share of the acoustic score of the segment it lies in (frames: the recording's).
    static QList<double> perFrame(const QList<Segment>& segments, int frames);
    // The sum of those shares over the segment's frames.
    static double over(const QList<double>& perFrame, const Segment& segment);
    // pathScore: the best path's whole score, acoustic and grammar.
    QList<Segment> decode(ps_decoder_s* decoder, const char* search, const PcmAudio& audio,
                          int* pathScore = nullptr);
    // The free loop over the recording, keeping its senone scores for the alignments where it can.
    QList<Segment> decodeLoop(const PcmAudio& audio, int* pathScore = nullptr, double* warp = nullptr);
    // An alignment over the senone scores the loop kept of the same recording.
    // window: senone scores to search instead of all the loop kept.
    QList<Segment> decodeSenones(const char* search, int* pathScore = nullptr, QByteArray window = {});
    static QList<Segment> segments(ps_decoder_s* decoder, int* pathScore = nullptr);  // of its last search
    bool prepareLoop(ps_decoder_s* decoder);
    // window: with the senone scores kept, a stretch of them to search instead (see decodeSenones).
    QList<Segment> search(fsg_model_s* fsg, const PcmAudio& audio, int* pathScore = nullptr,
                          const QByteArray& window = {});
    void setBeams(double beam, double wordBeam);
    // The phone words of every position of each alternative (counts: the words of each).
    bool addWords(int alternatives, const QList<int>& counts);
    // Each expected word's pronunciations; none where neither the dictionary nor espeak-ng knows it.
    QList<Pronunciation> pronunciations(const QString& word);
    QList<Pronunciation> dictionaryPronunciations(const QByteArray& entry) const;
    fsg_model_s* loopGrammar(ps_decoder_s* decoder);
    int odds(double probability) const;  // as the grammar's odds, unshifted
    int skipScore() const;               // a skipped word's cost in a path's score
    // One state of a chain of placed phones: its word, the phones it may be heard as, and whether it
    // may be left out.
    struct ChainStep {
        int word = 0;
        QList<QByteArray> phones;
        bool skippable = false;
        bool breath = false;  // a voiceless stop that may be followed by its breath (kAspiration)
    };
    fsg_model_s* chainGrammar(int alternative, const QList<ChainStep>& steps);
    // Each placed phone's rivalry, by a search of its own over the placed phones (placed: their
    // segments of the alignment; frames: the loop's senone scores of the recording).
    void measureRivalry(Score& score, const QList<QList<Segment>>& placed, const SenoneFrames& frames,
                        const PcmAudio& audio);
    // Each placed phone's competition, by searches of the placed phones around it over their frames
    // (placed: their segments of the alignment; heard: the free loop's; frames: the loop's senone
    // scores of the recording).
    void measureCompetition(Score& score, const QList<QList<Segment>>& placed, const QList<Segment>& heard,
                            const SenoneFrames& frames, const PcmAudio& audio);
    // The phone's class margin over the frames of its segment (best: bestSenonePerPhone of the recording).
    double classMargin(const QByteArray& phone, const Segment& segment, const QList<QList<int>>& best) const;
    // How consonantHeardAtItsPlace hears a consonant.
    struct Hearing {
        // A quiet room's (see kQuietRoomDb): a phone heard counts if it reaches past the quiet the
        // recording was cut with, not only if its middle lies past it.
        bool quiet = false;
        // Each of the word's consonants so heard, none replaced, a voiceless stop's breath heard as
        // a fricative counting for it; false for a word without consonants.
        bool every = false;
        // A phone of the consonant's own class counts too, wherever it is made, and a nasal of its
        // place for a stop.
        bool manner = false;
    };
    // Whether the free loop (heard, over the recording's frames) heard a phone made where one of the
    // word's placed consonants is made, there (placed: their segments of the alignment, a pause
    // between two of them the consonant's beside it); see kPlaces.
    static bool consonantHeardAtItsPlace(const QList<Phone>& phones, const QList<Segment>& placed,
                                         const QList<Segment>& heard, int frames, Hearing how);
    // Whether a one-word choice's word was a vowel alone: its consonants each replaced by another or
    // squeezed, one of them replaced, none heard where it is made, and none of them heard by the free
    // loop over the word (word: its pronunciations; quiet: as Hearing's); see kPlaces.
    static bool vowelAlone(const QList<Phone>& phones, const QList<Segment>& placed,
                           const QList<Segment>& heard, const QList<Pronunciation>& word, int frames,
                           bool quiet);
    // Whether a word that ends in a vowel and a stop was read in a quiet room with no sound where its
    // stop was placed (placed: its phones' segments of the alignment; levels: the frame levels of
    // the recording as the microphone heard it, its noise and all); see kQuietRoomDb.
    static bool endingStopUnheard(const QList<Phone>& phones, const QList<Segment>& placed,
                                  const QList<double>& levels);
    // The measure of Score::consonantsAgainstNone, by searches over the recording (placed: the
    // phones' segments of the alignment; frames: the loop's senone scores of the recording; breath: a
    // voiceless stop before a vowel may be followed by its breath, as in a choice's alignment).
    double consonantsAgainstNone(const Score& score, const QList<QList<Segment>>& placed,
                                 const SenoneFrames& frames, const PcmAudio& audio, bool breath);
    // pausesBetweenWords: silence only between words, none inside one; breath: a voiceless stop before
    // a vowel may be followed by its breath (kAspiration).
    fsg_model_s* alignmentGrammar(const QList<QList<QList<Pronunciation>>>& alternatives,
                                  bool pausesBetweenWords = false, bool breath = false);
    // The alignment of the alternative read (see kChoiceUnexplainedCost), its own alone or the best path of
    // one grammar of them all; heard: per frame, whether the free loop heard a phone there. pathScore:
    // that alignment's.
    QList<Segment> alignChoice(const QList<QList<QList<Pronunciation>>>& alternatives, const PcmAudio& audio,
                               const QList<bool>& heard, int* pathScore);
    // The path of a one-word answer (word: its pronunciations) with each replaced consonant taken as
    // the expected one where, frame by frame, the expected phone's units fit its frames better than the
    // one that replaced it (best: bestSenonePerPhone of the recording); see score().
    // Those taken back are renamed in the path; returned: their segments as the alignment named them.
    QList<Segment> consonantsTakenBack(QList<Segment>& path, const QList<Pronunciation>& word,
                                       const QList<QList<int>>& best) const;
    // How many of the path's replaced vowels are ones a learner says in the expected vowel's place
    // (kConfusablePhones); see kChoiceUnexplainedCost.
    static int learnersVowels(const QList<Segment>& path,
                              const QList<QList<QList<Pronunciation>>>& alternatives);

    // The language model's kCommonWords likeliest words that the dictionary has, read once.
    const QSet<QByteArray>& commonWords();
    // The dictionary words of an expected word's pronunciations, each vowel also as one a learner says
    // for it (kConfusablePhones), added as needed; none when they cannot be.
    QList<QByteArray> spokenWords(const QList<Pronunciation>& word);
    // A sentence read word by word in its places (kCommonWordInPlaceProbability; said: the expected
    // words as written): Score::freeReading and freeWordsShared. evenShort: also a sentence of fewer
    // than kLeastWordsInPlace words of two or more phones.
    void readInPlace(Score& score, const QList<QList<Pronunciation>>& expected, const QStringList& said,
                     const PcmAudio& audio, bool evenShort = false);
    // The free recogniser's reading of the recording against the alignment's path (pathScore: its
    // whole score; placed: its expected phones' segments; said: the expected words as written):
    // Score::freeReading, freeWordsShared, againstFreeReading.
    void readFreely(Score& score, const QList<Segment>& path, int pathScore,
                    const QList<QList<Segment>>& placed, const QList<QList<Pronunciation>>& expected,
                    const QStringList& said, const PcmAudio& audio);

    // The loop, keeping its senone scores, with the front end's frequencies warped by one factor.
    struct LoopDecoder {
        ps_decoder_s* decoder = nullptr;
        std::unique_ptr<QTemporaryDir> senoneFolder;
    };
    ps_decoder_s* _decoder = nullptr;        // the alignments, and the loop when it has no decoder of its own
    std::vector<LoopDecoder> _loopDecoders;  // one per warp factor
    QString _languageModel;                  // the free recogniser's words come from it
    std::optional<QSet<QByteArray>> _commonWords;          // those of them in the dictionary, once read
    QHash<QByteArray, QSet<QByteArray>> _commonSpellings;  // each one's pronunciations, phones by blanks
    QSet<QByteArray> _shortCommonWords;          // those of them that may take a sentence's word's place
    QHash<QByteArray, QByteArray> _spokenWords;  // the dictionary word "_w_<n>" added for a pronunciation
    QList<QByteArray> _spokenSpellings;          // the pronunciation of each, by n
    SenonePhones _senonePhones;
    QString _senones;  // the loop's senone scores of the recording being scored; empty: none kept
    int _loopFrames = 0;
    QSet<QByteArray> _added;  // "alternative_position" whose phone words are in the dictionary
    QHash<QString, QList<Pronunciation>> _spoken;  // espeak-ng's readings, asked once per word
};

}  // namespace platform
