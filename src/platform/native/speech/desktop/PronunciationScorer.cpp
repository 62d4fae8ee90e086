#include "platform/native/speech/desktop/PronunciationScorer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <span>
#include <string_view>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>
#include <sphinxbase/ngram_model.h>

#include "platform/log/Log.h"
#include "platform/native/speech/desktop/FrameLevels.h"
#include "platform/native/speech/desktop/Pronunciations.h"
#include "platform/native/speech/desktop/SpeechActivity.h"
#include "platform/native/speech/desktop/VoicePitch.h"

namespace platform {

namespace {
constexpr const char* kLoop = "loop";
constexpr const char* kAlignment = "expected";
// Wide beams keep a poorly read word's path alive to be measured; the wider ones are the fallback
// when no path reached the grammar's end.
constexpr double kBeam = 1e-80;
constexpr double kWordBeam = 1e-60;
constexpr double kWideBeam = 1e-120;
constexpr double kWideWordBeam = 1e-100;
// A multiple choice's other alternatives are each aligned alone only to see whether one explains the
// speech better than the best path of them all, whose path they cannot outscore: narrower beams do
// for that. With the wide beams, three sentences of seven words took 0.55 of the reading's length
// (bench_speech), 0.18 with these, and the bench's choices came out the same but one more right.
constexpr double kChoiceBeam = 1e-40;
constexpr double kChoiceWordBeam = 1e-30;
// The free recogniser of a one-word answer (readFreely) searches a loop of a thousand words, so its
// beams are narrower still. A right "dog" (the bench's item alone, 54 readings) took 0.255 of its
// length with the choice's beams, 0.188 with these, and 0.148 with 1e-25 / 1e-20, which told a
// Scottish "green" for "red|blue" (the engine tests) and 2 of the bench's 54 no longer as none.
constexpr double kFreeBeam = 1e-30;
constexpr double kFreeWordBeam = 1e-25;

constexpr const char* kPhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                   "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                   "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                   "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};

// Each phone is also a one-phone word of the dictionary, one per use: "_l_aa" in the free loop,
// "_e<alternative>_<position>_aa" for an expected word's phone, "_g<alternative>_<position>_aa" for
// the garbage that may take an expected word's place. The searches score every one of them with the
// same context-dependent units, so the loop and the alignment are comparable phone by phone, and the
// path through the alignment tells by name which word each phone belongs to.
constexpr char kExpected = 'e';
constexpr char kGarbage = 'g';
// "_r<alternative>_<position>_aa": another phone of the expected one's class heard in its place.
constexpr char kReplaced = 'r';
// "_a<alternative>_<position>_hh": a voiceless stop's breath after its release, the stop's own. In a
// choice among single words a P, T or K before a vowel may be followed by it (alignmentGrammar's
// `breath`): in a noisy room the free loop hears the breath of a "cat"'s K as HH, which the model's K
// does not fit, and the alignment put the K in the quiet the recording was cut with and left its
// breath to silence (a pause inside the word, which refused every alternative) or gave the breath to
// the D of "dog" or the P of "pig". The breath's frames count as explained speech and are no phone's;
// the consonants' measure (consonantsAgainstNone) allows it too, where without it a K placed so was
// measured as missing. On the full bench (3,576 readings) the noisy "cat" was named right 8 more
// times (10 of 18, 2 before; multiple choice 359 to 367 of 378) and no other reading's outcome
// changed (nine right "pig" moved by -4 to +11 points, their P's breath no longer measured as the P);
// in the engine tests' rooms (9 voices, 2 rates, quiet and noisy: "cat", "dog", "pig",
// "uh" and "hmm" for "cat|dog|pig", 180 readings) 162 to 167 were right and none went wrong. In every
// alignment, the breath named two "It is a pen." (en-us+f3 in noise, a child in an echoing room)
// "It is a cat." and took the substitution AUC to 0.954 (0.937 against the same word read right, from
// 0.941); as a phone of the word, to 0.935: sentences are left without it. One-word answers that are
// not a choice are too: it changed two scores of theirs by a point and nothing else.
constexpr char kAspiration = 'a';
constexpr const char* kAspirationPhone = "HH";

QByteArray phoneWord(char kind, int alternative, int position, const QByteArray& phone) {
    return '_' + QByteArray(1, kind) + QByteArray::number(alternative) + '_' + QByteArray::number(position) +
           '_' + phone.toLower();
}

QByteArray loopWord(const char* phone) {
    return "_l_" + QByteArray(phone).toLower();
}

// The phone a loop word names; empty for any other word.
QByteArray loopPhone(const QByteArray& word) {
    return word.startsWith("_l_") ? word.mid(3).toUpper() : QByteArray();
}

struct PhoneWord {
    char kind = 0;  // 0: none of ours
    int alternative = 0;
    int position = 0;
    QByteArray phone;
};

PhoneWord parsePhoneWord(const QByteArray& word) {
    const QList<QByteArray> parts = word.split('_');
    if (parts.size() != 4 || !parts[0].isEmpty() || parts[1].size() < 2) return {};
    const char kind = parts[1][0];
    if (kind != kExpected && kind != kGarbage && kind != kReplaced && kind != kAspiration) return {};
    bool alternativeOk = false, positionOk = false;
    PhoneWord parsed{.kind = kind,
                     .alternative = parts[1].mid(1).toInt(&alternativeOk),
                     .position = parts[2].toInt(&positionOk),
                     .phone = parts[3].toUpper()};
    return alternativeOk && positionOk ? parsed : PhoneWord{};
}

bool isSilence(const QByteArray& word) {
    return word == "<sil>" || word == "<s>" || word == "</s>" || word.isEmpty();
}

// The alignment's odds, against an expected word's phones, of a garbage phone in the word's place (the
// first, then each further one), of the word skipped without a sound, and of another phone of the
// same class in place of an expected one. On the scoring bench's fitting readings (see below), the
// first garbage phone at 1e-3 or 1e-5 and the replaced phone at 1e-4 or 1e-5 each did worse than
// these on correct readings' 5th percentile or on the AUCs. Skips at 1e-3 rather than 1e-6 scored
// every skipped word 0 (96 % before) and kept their neighbours at 9.0 (8.3), the 5th percentile of
// correct readings at 71.5 (66.0), for a substitution AUC of 0.943 (0.953). The further garbage
// phones were set, not swept.
constexpr double kGarbagePhoneProbability = 1e-4;
constexpr double kMoreGarbageProbability = 1e-2;
constexpr double kSkipProbability = 1e-3;
constexpr double kReplacedPhoneProbability = 1e-3;

// How a phone's measures make its score, per phone class (kPhoneClasses). Each measure maps to 0..1
// by its class's Range: at or above `right` 1, at or below `wrong` 0, linear between.
// The `goodness` range (per frame) was fitted with bench/speech/ScoringQuality.cpp (--quick --dump) on
// espeak-ng readings by six accents at 130 and 175 words a minute, clean, with pink noise at 10 dB SNR
// and with reverb: `right` is the 30th and `wrong` the 0.5th percentile of the goodness of the
// class's phones in correct readings (2,100 phones of 132 readings). That pair, with the plain mean
// below and the refusal limits, gave the best sum of substitution and phoneme-error AUC, non-answers
// refused, multiple choice right and "none of them" told, with correct readings' 5th percentile total
// near 70 in every voice, in a grid over the 20th-50th and 0.5th-2nd percentiles.
// The `rivalry` range is the 10th and the 0.5th percentile of the rivalry (see Phone) of the class's
// phones in correct readings (2,014 phones of 131 readings on the same fitting readings), the
// `margin` range the 30th and the 0.2nd percentile of their class margin (2,019 phones of 132
// readings), and the `competition` range the 10th and 1st percentile of their competition (2,017
// phones of 132 readings; the 5th to 20th and 0.2nd to 2nd tried). The competition is the phone's
// whole score, not per frame of it: per frame the phoneme-error AUC came to 0.761 at best.
// A replaced phone scores its class's `replacedCredit`: a vowel heard as another vowel is an accent's
// or a learner's near miss, a consonant heard as another a word said otherwise. On the fitting
// readings a vowel's credit of 0.4 (0 to 0.6 tried, and for every class) raised Caribbean English's
// 5th percentile of correct readings from 66 to 75 and the phoneme-error AUC by 0.005, where it
// lowered it before the class margin; credit for consonants lowered it. With the measures' shares
// below, 0.3 and 0.5 each did no better on the fitting readings (0.3: a child's 5th percentile 4
// points lower; 0.5: the substitution AUC 0.002 lower).
// A phone's 0..1 is the weighted mean of its measures as 0..1, by its class's `shares`, over those
// measured: a small classifier per phone class. A one-phoneme error
// often aligns about as well as the right phone against the free loop (whose best phones need not be
// of the right class, nor in order) but loses to another phone of its own class in the same place:
// over the phone as a whole (rivalry), frame by frame (class margin), or with its neighbours
// realigned (competition); which of them tells it best depends on the class (a stop by its few
// frames of burst, a nasal by its neighbours, whose transitions carry its place). The shares are a logistic
// regression's weights, fitted per class with bench/speech/ScoringQuality.cpp (--quick --dump) on
// correct readings' phones (right: vowels 1,176, stops 687, fricatives 519, nasals 279, liquids 342)
// against the phone each one-phoneme error put wrong, where it was aligned as the expected phone
// (wrong: 22, 17, 49, 16, 50), the two sides weighed equally, with a ridge penalty of 1; a weight below 0 was
// dropped and the rest refitted. Against the shares 0.1, 0.5 and 0.4 of goodness, rivalry and class margin
// for every class, on the fitting readings the phoneme-error AUC rose from 0.750 to 0.782 (the men's voices:
// 0.767 to 0.800), the substitution AUC went from 0.948 to 0.945, and correct readings' 5th percentile moved
// by 3 points at most but in Scottish English (75 to 69; on every reading 78 to 76). Each class has one to
// four kinds of error among the bench's readings, and much of the gain is the fit to them: with each of the
// 11 left out of the fit in turn, it scored a mean AUC of 0.767 against the right words (the old shares
// 0.764; every class's weights pooled 0.760, and held to those by a penalty 0.762). Goodness weighs little:
// it tells a word said as another (whose phones all lose to the loop), not a phone said as another of its
// class. Measures per frame of the phone, or its length against its phone's usual length, told the errors
// less or only by the bench's synthetic prosody, and were left out.
struct Range {
    double right;
    double wrong;
};
struct MeasureShares {
    double goodness;
    double rivalry;
    double margin;
    double competition;
};
struct PhoneClass {
    const char* phones;  // blank-separated
    Range goodness;
    Range rivalry;
    Range margin;
    Range competition;
    MeasureShares shares;
    double replacedCredit;
    double wordWeight;  // in its word's mean (kWordPower)
};
// The ranges of goodness, rivalry, class margin and competition, the shares, the replaced credit, the
// weight in a word:
// clang-format off
constexpr PhoneClass kPhoneClasses[] = {
    // vowels
    {"AA AE AH AO AW AY EH ER EY IH IY OW OY UH UW",
     {-15.2, -71.6},  {-263, -559}, {-19.8, -74.8}, {-242, -418}, {0.00, 0.53, 0.34, 0.13}, 0.4, 1},
    // stops
    {"B D G K P T",
     {-26.6, -84.2},  {-167, -340}, {-16.7, -62.2}, {-173, -348}, {0.00, 0.00, 1.00, 0.00}, 0, 1},
    // fricatives, affricates
    {"CH JH F V TH DH S Z SH ZH HH",
     {-23.6, -107.8}, {-214, -403}, {-17.6, -69.6}, {-264, -412}, {0.00, 0.84, 0.16, 0.00}, 0, 2},
    // nasals
    {"M N NG",
     {-29.6, -98.2},  {-136, -307}, {-6.2, -57.6},  {-73, -268},  {0.10, 0.00, 0.00, 0.90}, 0, 2},
    // liquids and glides
    {"L R W Y",
     {-39.0, -139.1}, {-215, -481}, {-4.8, -48.0},  {-162, -301}, {0.06, 0.17, 0.59, 0.18}, 0, 2},
};
// clang-format on
constexpr const PhoneClass& kVowels = kPhoneClasses[0];
constexpr const PhoneClass& kStops = kPhoneClasses[1];
constexpr const PhoneClass& kFricatives = kPhoneClasses[2];
constexpr const PhoneClass& kNasals = kPhoneClasses[3];
constexpr const PhoneClass& kLiquids = kPhoneClasses[4];
// A word's 0..1: this share of it is its weakest phone's competition (see Phone) as 0..1, the rest
// its phones' mean. The competition is the classical test of a phone: said, or another of its class,
// the rest read as placed. A one-phoneme error loses there to the phone said ("rike": L to R), while
// the mean of the word's phones dilutes it. Weighting the weakest phone's 0..1 of the other measures
// by 0.25 or 0.5 had raised the phoneme-error AUC by under 0.01 and cost correct readings' 5th
// percentile 11 to 22 points; by its competition, 0.1 (0.05 to 0.15 tried) raised the phoneme-error
// AUC on the fitting readings from 0.754 to 0.767 against every right word and from 0.698 to 0.710
// against the same word read right, the substitution AUC from 0.951 to 0.960, and the least voice's
// 5th percentile of correct readings from 72.5 to 74.0. With the competition among a phone's
// measures (their `shares`), 0.05 did best on the fitting readings of 0, 0.05 and 0.1 (0: the
// substitution AUC 0.941, 0.1: the phoneme-error AUC 0.779, against 0.945 and 0.782); the weakest
// phone by its own 0..1 instead (0.05 and 0.1) lost 0.004 of the substitution AUC and up to 5 points
// of a voice's 5th percentile.
constexpr double kWeakestPhoneWeight = 0.05;
// The mean of a word's phones is a power mean: the cube root of the weighted mean of their 0..1
// cubed, each phone weighed by its class's `wordWeight`. And a phone whose goodness lies far below
// its class's (falling from kGoodnessFloorFrom above the class's goodness `wrong` to 0 at
// kGoodnessFloorWidth under that) scores at most as that goodness says, whatever its rivals: it fits
// the free loop so much worse than a rightly said phone that another sound was said, often one of
// another class that none of its rivals is ("car" read for "chair": K in place of CH, which SH and JH
// fit no better).
// The weights say where a pupil's errors are: a learner of English from Chinese says L as N or R, R as
// L or W, N as L, TH as S or F, V as W, SH as S, the consonants a teacher listens for; a stop is heard
// by a few frames of its burst, which noise masks, and a vowel heard as another is often an accent
// (kPhoneClasses' replacedCredit). The power mean lets a noisy room's right word, whose phones all lose
// a little, keep more of its score; it and the floor kept correct readings' 5th percentile and the
// substitution AUC where the weights alone lowered them (weights alone: the substitution AUC 0.947 on
// every reading, RP English's 5th percentile 47 and New York English's 57).
// Fitted on the scoring bench's fitting readings (bench/speech/ScoringQuality.cpp --quick --dump, the
// word scores recomputed from the dumped phones) in a grid over the weight of fricatives, nasals and
// liquids (1 to 3, vowels and stops 1; stops at 0.75 did no better), the power (1 to 4) and the floor
// (its start 0 to 40 over `wrong`, its width 30 to 80), keeping every voice's 5th percentile of correct
// readings no lower and the substitution AUC at least 0.002 higher than they were: weight 2, power 3 and
// the floor at 20 and 50 took the phoneme-error AUC from 0.791 to 0.803 (against the same word read
// right 0.705 to 0.737) and the substitution AUC from 0.951 to 0.955; on every reading 0.793 to 0.806
// (0.718 to 0.746) and 0.951 to 0.953, every voice's 5th percentile the same or higher (RP English 47 to
// 75, New York English 64 to 75, the others by 1 to 8 points), and no refusal, choice or "none" changed.
// With kWordCalibration below, on every reading (full bench): the phoneme-error AUC 0.806 (0.746), the
// substitution AUC 0.954 (0.940), the 5th percentiles RP English 65, New York English 71, the others
// 73-78 (0.2 lower in English English, 1.1 in the woman's voice), Caribbean English 3 (its refusals).
// Weight 2.5 told the errors a little better (0.809 on every reading) but took the substitution AUC to
// 0.952, nearer its goal; powers 2 and 4 did nearly as well as 3 (0.806, RP English's 5th percentile 67
// and 79). The gain is in the consonants' errors ("rike", "bru:", "preI", "n'O@nIN": AUC 0.85-0.88 to
// 0.88-0.92) and "d0k" (0.82 to 0.85); "sits" read as "sets" and "chair" as "share" stay at chance
// (0.50; 0.61 to 0.58), which the model does not hear. With each of the 11 kinds of error, or each
// class's errors (the four liquids', the two fricatives', the four vowels', the nasal's), left out of
// the grid in turn, it chose a weight of 2.5 and a power of 2 or 3 every time, and the errors left out
// were told as well as when fitted on (a mean AUC of 0.807 over the 11 left out, 0.793 before).
constexpr double kWordPower = 3.0;
constexpr double kGoodnessFloorFrom = 20.0;
constexpr double kGoodnessFloorWidth = 50.0;
// The power mean ranks a word's errors better but lifts every word, wrong ones too: on every reading
// of the bench a one-phoneme error's word was shown green (8 or more, SpeechText::wordColor) 71 % of
// the time (47 % before) and a substituted word 27 % (11 %). A word's 0..1 is therefore raised to this
// power, which changes no ranking (nor any AUC): at 1.5 a right word is shown green 89 % of the time
// (87 % before), a one-phoneme error 44 % and a substituted word 12 %, red as often as before (58 %).
// Measured at 1.2 to 2.5 (re-scored from the dumped phones): 1.7 keeps the right words' 87 % and
// marks more errors (41 % and 10 % green) but takes New York English's 5th percentile of correct
// readings to 68, and 2 marks the most errors with a right word green 83 % of the time (the 5th
// percentiles 56 to 74); 1.2 and 1.3 kept every 5th percentile higher but showed errors green 62 % and
// 58 % of the time.
constexpr double kWordCalibration = 1.5;
// A recording whose speech goes more than this share to garbage, noise, silence or phones that score
// 0, or whose placed phones average a goodness below the least, read something else: every word 0.
// Fitted in the same grid (shares 0.4-0.7, goodness -60 to -25): at 0.6 every non-answer of
// the fitting readings scored 0 and no correct reading was refused for it. For one sentence -40
// refused 51 of those 52 non-answers (-30: all 52) but keeps a reading with skipped words, whose
// placed phones align worse ("My is blue" for "My favourite colour is blue": -38).
constexpr double kMostGarbageShare = 0.6;
constexpr double kLeastUtteranceGoodness = -40.0;
// A multiple choice is read as the alternative whose alignment explains the recording best (below),
// and that alignment must also come near the free loop, over the frames where the loop heard a phone:
// there its path's acoustic score less the loop's, and the difference of their paths' grammar scores
// (garbage and replaced phones at their odds, pauses), per such frame, at least this. The frames the
// loop hears as silence are left out on both sides, for the answer need not explain them. A short
// word's stops in noise lie in such frames: with the whole paths' scores, the alignment's cost there,
// shared out over a word's 13 to 22 heard frames, took a right "pig" in a noisy room to -23 to -31, and
// it was told as none. A reading of none of them fits its best alternative little better than
// garbage does. Fitted with the share and the costs below on the scoring bench's choices (--quick --dump:
// 108 readings of one alternative, 90 of none, among them "hmm" and "uh" for "cat|dog|pig" and "green"
// for "red|blue"): -22, -21.5, -21 and -20.5 kept 96, 95, 95 and 94 right and told 77, 77, 78 and 78 of
// none; -21 tells the most without losing a man's right choice (the whole paths' scores at -22: 94 right,
// 77 told). On the other two thirds (216 and 180) it kept 191 right and told 145 (the whole scores: 186
// and 142). Measured again with the choice and the hesitation search as they are now, -21.5, -21 and
// -20.5 kept 97, 97 and 96 right and told 79, 80 and 80.
constexpr double kLeastChoiceAgainstLoop = -21.0;
// In a multiple choice a replaced phone counts as this share of unexplained speech: a vowel heard as
// another is little evidence for an alternative ("green" read for "red|blue" aligns as R, a replaced
// vowel and a squeezed D), but an accent's vowel ("peeg" for "pig", en-029) should not turn the right
// choice into none. In the same fit 0.7, 0.75 and 0.8 kept 93, 93 and 92 right and told 71, 75 and 80
// of none (0.5, with the other constants as they were: 90 and 62). From 0.85 on, en-029's quick "pig"
// in a noisy room (the engine tests) goes over kMostGarbageShare and is told as none; at 0.8 it is
// at its edge.
constexpr double kChoiceReplacedShare = 0.75;
// The alternative read is the one whose own alignment explains the recording best: its path's score
// less this for each frame of speech its path leaves unexplained (garbage, or silence where the free
// loop heard phones, outside the quiet the recording was cut with), and less this for each expected
// phone squeezed into the fewest frames a phone can take (three, one a state). The bench figures
// below were measured with every alternative aligned alone at the wide beams. By its path's score
// alone a short alternative wins the speech a longer one explains: the model fits a child's poorly
// heard "It is" as silence better than as those words, and "It is a pen." was named "A pen" in 11 of
// the raised voices' 12 readings. A squeezed phone is one the alignment found little sound for, as
// "green" squeezes its G into the gap before "red" in noise. In the same fit 0, 10, 20 and 30 per
// frame kept 90, 92, 93 and 93 right, and 0, 100, 200 and 300 per phone 92, 91, 93 and 91, each telling
// 73-75 of none; 20 is about a correct phone's deficit against the loop per frame, 200 about half a
// skipped word. With the share and the limit as they were (0.5, -21), the choice alone named 92 right
// and on the other two thirds 185 (the best path of one grammar of all the alternatives: 90 and 179).
// Neither cost is charged for a pause between two of the alternative's words, which a pupil may make
// before any of them: its frames are not unexplained, and the price the grammar set on a pause is given
// back. Nor is a stop beside silence (such a pause, or the quiet at either end) squeezed: its closure
// is silence, and the silence took it. In noise the free loop hears phones in such a pause, and "I like
// red." was named "green" or "blue" in 8 of the men's 12 noisy readings: its path pauses after "like",
// its K and final D squeezed, where "green" fits its G. So measured, with the limit above, the fitting
// set's choices named 70 of the men's 72 readings right and 27 of the raised voices' 36 (69 and 26
// before), and told 53 of 60 and 25 of 30 of none, as before; on the other two thirds 141 and 56 right
// (138 and 53), 97 and 46 told (97 and 48). With the pause's price given back, the best path of one
// grammar of all the alternatives no longer bounds the others' fit: each is aligned alone every time.
// Among sentences, which mostly differ in one word at the end, the quiet after the speech excuses a
// stop only where the loop heard no phone in it: "It is a pen." in a noisy room (New York English)
// was named "It is a cat", its T squeezed against the silence over the nasal the loop heard. And a
// phone beside silence over which the loop heard no phone at all is not squeezed against a sound but
// lies in the quiet, as the final N of a woman's noisy "pen" did, where "cat" left its T to the same
// quiet. On the full bench this named 3 more of the 216 sentence choices right (the two above and a
// child's "I like red." that was told as none) and changed no other reading.
// Among sentences, too, a vowel heard as one a learner says in its place (kConfusablePhones: "red"
// with EY, as Caribbean English says it, "pen" with IH) costs an alternative nothing in the fit beyond
// its sound: the grammar's price of that replaced phone is given back. The alternatives mostly differ
// in one word, and an accent's vowel there decided against the word read: "I like red." in a noisy
// room was named "I like green" (en-029), whose own IY took that vowel at no price. On the full
// bench this named one more of the 216 right and told another of them, named "green" before, as none
// (the against-the-loop limit); no other outcome changed. The price is given back against the loop
// (kLeastChoiceAgainstLoop) as well, but an alternative that meets the limit only so must also have one
// of its words of two or more phones heard where it stands (readInPlace, however few such words it
// has): the price back lifts a short reading of another sentence by up to 7 per heard frame, and "It is
// a pen." for "I like green|I like blue|I like red" by a child in a noisy room (the engine tests'
// noise) came to -19.3 (-24.5), named "red" by the price back alone; read in place it was "I give
// am", none of its words. On the bench's choices of sentences (every voice and condition, 270
// readings) the price back named 2 more noisy "I like red." right, Scottish English's (-21.6 before,
// -14.1 with it) and Caribbean English's (-24.8, -17.7), each read in place as "I like red", and
// changed no other outcome; RP's (-22.2) heard R as W and has no learner's vowel. In place alone,
// without the price back, it refused a right noisy RP "I like red." on the bench and a right one in
// the engine tests ("like" heard as "white", "red" as "may"): it is asked only where the price back
// decides. Giving back an expected vowel's shortfall against its learner's
// neighbours too (its class margin) named 9 fewer of these two sentences' 108 readings right: "cat"
// then fits a "pen" as well as "pen" does, their vowels no longer telling them apart.
constexpr double kChoiceUnexplainedCost = 20.0;
constexpr double kChoiceSqueezedCost = 200.0;
constexpr int kFewestPhoneFrames = 3;
// The speech counted against kMostGarbageShare leaves out the quiet the recording was cut with at
// either end, where the free loop hears phones in the floor noise, and counts a pause inside a word,
// which no reading of it has. That quiet alone took Caribbean English's correct "It is a cat" read at
// 130 words a minute over 0.6 (0.62-0.67, 0.48-0.55 without it). A pause inside a word came in 9 of
// 395 correct readings of the full run, at most 410 ms, and in 41 of 156 non-answers, up to 1.6 s
// (reversed speech read as "d", a pause, "og"). Counted so, 0.6 kept every reading of the fitting
// set (--quick --dump) that it kept before, and 0.58 refused a substitution. On the full run it
// refused no reading that it kept before; it kept 3 correct readings, 19 wrong ones and 5 right
// choices that it refused before (multiple choice 189 of 216 right against 185, all 72 of none
// still told), and one hesitation ("um, uh, er, hmm" in noise, 48).
// A recording in which the free loop heard more phones than this many for each expected one, and
// these few more, outside that quiet, read something longer: every word 0, or "none of them" for a
// choice. A breath and a room's echo add a few phones to any answer; a longer reading adds them for
// every word. On the fitting readings correct, substituted, mispronounced, skipping and rightly
// chosen readings came to at most 6 heard for 3 expected, 16 for 8, 18 for 10 and 38 for 25, and
// reversed "I like to read books in the library." read for "I like green" by the raised voices to 20
// and 23 for 8 where the other limits kept it (3 for each expected, as before, kept all 24); reversed
// "Good morning, teacher." for "dog" to 11 and more. On all the readings: at most 8 for 3 ("dog" in
// reverb), 17 for 8, 19 for 10 and 43 for 25. "It is a dog" for "dog" is 7.
constexpr double kMostHeardPhonesPerExpected = 2.0;
constexpr int kMostHeardPhonesBeyond = 3;
// A phone's competition is measured over its frames and those of this many placed phones either side
// of it, which realign with it. On the fitting readings the phone alone (0) lowered the phoneme-error
// AUC by 0.01, 2 or 3 neighbours gave it no higher (0.003 lower), and every placed phone over the
// whole recording no higher either, at twice the time: a median real-time factor of 0.49 for readings
// over 5 s against 0.23. With one neighbour the competition costs about a tenth more of the quick
// bench's processor time.
// A phone the free loop heard itself over at least half its frames loses nothing to a rival (its
// competition at least 0): the loop's units know no context, and the rival wins only in the
// neighbours' context, as a room's echo or noise blurs it. A Caribbean "mum" in an echoing room had
// its last M heard as M and lost to N by 160 (scored 67). On the full bench this took the Caribbean
// voice's 5th percentile of correct readings from 67.4 to 74.2 and the mean of right words from
// 9.27 to 9.28, the phoneme-error AUC from 0.810 to 0.811, the substitution AUC from 0.957 to
// 0.956; on the held-out voices every 5th percentile the same or higher, both AUCs 0.001 higher.
constexpr int kCompetitionNeighbours = 1;
// The recogniser's frame.
constexpr int kFrameMs = 10;
// A reading is also searched as hesitation sounds alone ("uh", "um", "er", "hmm": these phones, any
// number, silence between them), and refused when that explains it nearly as well as the expected
// words: the best path's whole score, a skipped word's cost given back, less the hesitation's, per
// frame of the recording, below this. A lone "uh" aligns its vowel with an expected one and squeezes
// the consonants around it, as a quiet word in noise does, so the goodness of its phones does not
// tell it; a word that was said beats the hesitation on its consonants and its other vowels. On the
// scoring bench (every condition: 1,992 recordings) the readings scored before came to -7.3 at the
// least (a sentence substitution in Scottish English with noise; one-phoneme errors -4.4, right
// choices -3.4, correct readings -2.7, readings with skipped words 0.8 with their skips given back,
// -7.4 without), and the hesitations still scored to 13.4 at the most; -8 refused 18 of those 92
// (lone "uh" and "um", and "hmm" and "uh" for "cat|dog|pig", all between -12.7 and -8.4) and
// nothing else. With AA and AO among the hesitation's vowels it explained correct "dog" in noise as
// well as "uh". With UW (this model hears a hummed "hmm" as UW) -8 refused 31, but a correct "I have
// two books." came to -6.4 and a sentence substitution to -8.3: too near for a pupil's lone "two".
// Per frame where the loop heard a phone, no limit refused more than 16 without refusing a right
// choice ("pig" fast in noise, 13 such frames). Only a one-word answer is held to it: in a sentence
// hesitation sounds explain the weak vowels too, and a child's correct "It is a cat." in noise or
// reverb came to -9.1 to -13.5 (3 of its 6 refused); for sentences the limit refused only 4 further
// non-answers of the bench's raised voices, which the limits above leave to it.
// The hesitation's vowels include UW, as this model hears a hummed "hmm" (the raised voices' too),
// but a hesitation sound cannot tell a hesitation from an answer that has it: a vowel is left out
// where an expected alternative has it or its neighbour (kHesitationNeighbours): "two" keeps its UW
// from the hesitation (above). So on the fitting readings (--quick) the limit refused 4 of
// the 9 "hmm" for "cat|dog|pig" that reached it (2 without UW); on all the readings it told 9 more
// of the adults' 17 "hmm" that the other limits kept (at -8.0 to -11.6, read as "pig" or "dog" with UW
// for the vowel) and 2 more of the raised voices' 5, and changed no other reading's score. The least right
// one-word answer came to -6.1 ("pig" in noise, -0.9 without UW: the loop hears its masked vowel as
// UW), on the fitting readings -4.2. The limit stays: -7, -8 and -9 refused 22, 18 and 13 of the
// 29 "hmm" that reached it, 5, 4 and 4 of the fitting readings' 9, and no right answer. Measured
// too on correct readings of "two", "blue", "book", "sun", "bird" and "mum" (every voice and
// condition, 54 each, not in the bench): with only the vowels the answer has left out, UW fit the UH
// of "book" in noise and refused it 5 times (once without UW); with their neighbours left out too,
// once, and "bird", whose ER the hesitation's AH fit, once (6 times before).
constexpr const char* kHesitationPhones[] = {"AH", "ER", "M", "HH", "N", "UH", "UW"};
constexpr std::pair<const char*, const char*> kHesitationNeighbours[] = {{"AH", "ER"}, {"UH", "UW"}};
constexpr double kLeastAgainstHesitation = -8.0;
// A choice among single words tells a hesitation in two ways. A hum heard as UW (kHumVowel) takes
// an alternative's consonants and leaves its vowel to a replaced UW: in a one-word choice a vowel
// the hesitation search has, and that no learner says for the word's own vowels (kConfusablePhones),
// counts as wholly unexplained, not as kChoiceReplacedShare. A hum in noise is heard as "ah m", and
// "pig" fits it with IH on the "ah" and G on the "m": it is told by the hesitation search, which in a
// choice leaves out UW, and by its own limit. UW there explained a right "pig" in noise as well as a
// hum does, its masked vowel heard as UW: the right choices came to -6.6 against it with UW, -2.8
// without. Measured on every reading of the bench's one-word choices ("dog" and "pig" read, "hmm" and
// "uh" for "cat|dog|pig", "green" for "red|blue"; every voice and condition, 54 each): before, 108 of
// 108 right and 43, 51 and 42 of 54 told as none; the replaced vowel alone told 50 "hmm"; with the
// choice's hesitation search too, all 54 "hmm" at limits -3.5, -4 and -5 alike (the hums in noise
// came to -5.3 to -7.1), still 108 right, "uh" and "green" as before. A right "cat" in a noisy room
// (the engine tests' voices, not in the bench) came to -4.0: its masked AE fits the hesitation's AH,
// a learner's neighbour that the search keeps. -4.6 lies midway between -4.0 and -5.3; on the full
// bench it tells what -4 told. Above it, a choice within kNearHesitation still meets the consonants'
// second limit below.
constexpr const char* kHumVowel = "UW";
constexpr double kLeastChoiceAgainstHesitation = -4.6;
// A one-word answer's consonants must be heard: the word aligned as placed less the same with each
// consonant free to be left out (its frames to the vowel or to silence), per frame of its consonants,
// at least this; or at least the second limit where the hesitation search also comes within
// kNearHesitation. A lone "uh" said like "aw" (Caribbean and Scottish English) fits the vowel of
// "dog" and beats the hesitation loop, but its D and G are squeezed into the least frames and fit
// there worse than the vowel or the quiet around it; a word said has its consonants, which fit
// their own frames. On the fitting readings (--quick) correct, mispronounced, substituted and
// rightly chosen one-word answers came to -48.8 at the least (a Scottish "dog" in noise, whose stops
// the noise masks), and the lone "uh" the other limits kept (5 for "dog", 1 for "cat|dog|pig") to
// -52.3 to -61.5 in 3 of them, the rest -30.1 to -48.7; two of those came within -4 of the
// hesitation search (at -35.2 and -48.7), where right answers came to -14.1 at the least. On all
// the readings the limits refused 9 of the 13 "uh" for "dog" that the other limits kept, told 6 "uh"
// for "cat|dog|pig" as none of them, and refused no reading of a word (the least right one -48.8;
// -14.1 within -4 of the hesitation search). -51 lies between -48.8 and -52.3, -35 between -14.1
// and -35.2; -4 is half the hesitation limit's -8 and was set, not swept.
constexpr double kLeastConsonantsAgainstNone = -51.0;
constexpr double kLeastConsonantsNearHesitation = -35.0;
constexpr double kNearHesitation = -4.0;
// A one-word answer is also read by a free recogniser: a loop of the language model's kCommonWords
// likeliest English words (what a pupil says instead: "no", "sorry", "three", another colour) and
// the expected word, any after any other at no cost. Another word was read when none of the words
// it heard sounds as the expected one, the alignment's path scores below the loop's by more than
// kLeastAgainstFreeReading per frame of the recording, and its acoustic score over the placed
// phones' frames below the loop's there by more than kLeastAgainstFreeReadingPlaced per frame. On
// the full bench (3,306 recordings) the one-word answers it measured (correct, mispronounced,
// substituted and chosen, 500 of them) whose free reading missed the word came to -15.1 at the
// least (an en-us child's "book" in reverb, heard "where didn't"; "bird" -14.7); "green" said for
// "red|blue" to -24.7 to -15.8, 7 of its 12 below -16.9: -16 lies between. The answer in a short
// sentence ("It is a dog." for "dog", the engine tests) came to -18.4, its garbage taking "It is a"
// as well as any words would, but to -15.2 over the frames of "dog", where those 7 "green" came
// to -37.8 to -23.4: -19 lies between. On sentences the whole-path test fails: the loop fits a
// reading of several words with many short ones better than the alignment does (a limit of -13
// refused 8-42 of each correct sentence's 54 readings), while "I don't know." for "It is a cat"
// came to -27.4 to -11.4; it is not asked there. Of 500, 1000 and 2000 words (the full bench, 3,576
// readings), 500 told 3 fewer non-answers and 3 fewer choices of none, 2000 one more choice of
// none, the bench taking 0.125, 0.140 and 0.160 of its length. The model's trigrams instead
// (PocketSphinx's own search over en-us.lm.bin, on the alignment's senone scores) heard no expected
// word in 25 of 54 correct "It is a cat", fitted each reading worse than the alignment with its
// garbage (by 29 to 82 per frame, "I don't know." alike) and tripled the load.
constexpr int kCommonWords = 1000;
constexpr double kLeastAgainstFreeReading = -16.0;
constexpr double kLeastAgainstFreeReadingPlaced = -19.0;
// A sentence (not a choice) is also read in its words' places: each expected word in turn as itself
// (any of its pronunciations, each vowel also as one a learner says for it, kConfusablePhones: an
// accent's "eet" for "it" is the word), as any one of the kCommonWords common words of at most
// kMostPhonesInPlace phones at these odds, or skipped at kSkipProbability, silence between. When not
// one of its words of two or more phones was heard as itself, it was a reading of something else:
// every word 0. A teacher tells "I don't know." for "It is a cat" so; the alignment does not (its
// vowels replaced, "I don't know" fits "It is a" and "cat" is skipped: on the full bench 10 of its 54
// readings scored 42 to 73), nor the measures of the whole reading (garbage, goodness, the free
// recogniser's whole path: see above). One vowel alone ("a", "I") is no word heard: any vowel fits it.
// Measured on the bench's readings of sentences (every voice and condition, 54 each; "none" below:
// readings that heard none of their words): at odds 1 (no cost) common words took every place of
// 2 to 6 correct readings of "I like green", "My favourite colour is blue" and "Good morning
// teacher"; at 1e-3 none of the correct ones, all 10 "I don't know." that scored, but 11 "Good
// morning, doctor." and 11 "I like [[gl'i:n]].", whose longer common words ("global", "likely") took
// a misread word's place and its neighbour's. With common words of at most 4 phones: at 1e-3 all 10
// "I don't know." and 2 / 1 / 1 substitutions ("I like pigs.", "Good morning, doctor.", "I have two
// pens.") and 8 "I [[r'aIk]] green." ("I write three": its "green" heard as "three" in reverb); at
// 3e-4 all 10, 1 / 0 / 1 and 3; at 1e-4 8 of the 10, 0 / 0 / 0 and 1; at 1e-5 3 of the 10. Those
// misses are sentences of two such words, one of them the one misread, or one a child's in a quiet
// room: a sentence of fewer than kLeastWordsInPlace such words is not asked. So set, on the full
// bench (3,576 readings) it refused the 10 "I don't know." and one substitution (a child's "I have
// two pens." in a quiet room, read "I do and does", which scored 41 with "have" at 0), and changed
// no other reading's score; the bench took 0.160 of its length (0.140), bench_speech's sentences
// 0.166 and 0.196 (0.127 and 0.154).
constexpr double kCommonWordInPlaceProbability = 3e-4;
constexpr int kMostPhonesInPlace = 4;
constexpr int kLeastWordsInPlace = 3;
// The reading in place searches at the free recogniser's beams, and once more at these when it heard
// none of the words: the narrow ones prune the expected words of some clean readings (a clean "My
// favourite colour is blue" by en-gb at 130 words a minute was read "might any what's kill edit"),
// which these hear; at these beams throughout, that sentence took 0.58 of its length.
constexpr double kInPlaceBeam = 1e-60;
constexpr double kInPlaceWordBeam = 1e-50;
// A pronunciation's learner variants (every vowel's rivals with the others') while there are at most
// this many; beyond ("hospital"), each vowel's alone.
constexpr int kMostVariants = 64;
// Where a consonant is made: the lips, the tongue's tip behind the teeth, between the teeth, the
// palate, the velum, the throat. A one-word answer whose vowel was heard as another one (a British
// "bird", a Caribbean "mum": the model's ER and AH are American) is the word said with an accent's
// vowel when the free loop heard, over one of its consonants' frames or within kPlaceSlackFrames of
// them and outside the quiet the recording was cut with, a phone made at that consonant's place: its
// vowel then counts as explained speech (kMostGarbageShare), where it would otherwise leave the whole
// vowel to garbage and refuse the word. The place is what a consonant's few frames and its
// transitions into the vowel carry ("d" is heard as T, "b" as W), and a lone "uh" or "er" has none:
// the loop hears its vowel's onset and end as silence, DH, TH or a vowel. A stop counts only as a
// stop or a fricative of its place, or a lip stop as W: a room's echo of a vowel's end is heard as N
// or NG, and an accent's "er" gliding off as L. The consonant measures (consonantsAgainstNone and
// each consonant alone left out) did not tell these apart: a lone "er" fits a B taking the quiet
// before it and a D squeezed after it nearly as well as the word does, and a correct "book" in
// noise fits its B and K no better than a lone "oo". On the full bench (54 readings each, every
// voice and condition) a consonant of the correct "bird" was so heard in 36, "book" 39, "dog" 33,
// "mum" 54, "sun" 49, "blue" 44, "three" 32, "two" 6, and of a lone "uh" or "er" for "bird", "uh"
// or "oo" for "book", "uh" for "dog", "hmm" for "dog" and "um" for "three" in none (the slack of 2
// frames was set; none gave the same but one "book" fewer). So counted, the correct one-word
// answers refused went from 23 to 14 ("bird"), 4 to 1 ("mum") and 15 to 14 ("book"), the most in
// one voice from 13 to 6 (Caribbean English), and no non-answer, choice, substitution or one-
// phoneme error scored otherwise. With a nasal or a liquid counting for a stop too, two Caribbean
// "er" for "bird" scored 73 and 77. A pause between a consonant and the word's next or last phone
// counts as the consonant's frames: in an echoing room the alignment put the B of RP's "bird" in
// the quiet the recording was cut with and a pause after it, over the W the loop heard just before
// the vowel, and refused it (garbage 0.76, 0.32 so heard). On the full bench this scored that one
// reading (77) and no other otherwise; over the one-word answers read right, substituted,
// mispronounced or hesitated, and noise for "dog", it found no other consonant at its place.
// In a quiet room (kQuietRoomDb) a phone heard counts where it reaches past the quiet the recording
// was cut with, not only where its middle does: that quiet holds no noise to be heard as a phone,
// and a word's first stop is released before the voicing SpeechActivity hears as speech. A
// Caribbean "bird" at 175 words a minute had its B heard at the 160-210 ms of a recording cut 200
// ms before its speech, its D as G, and was refused. On the full bench this scored that one reading
// (79) and no other otherwise; on the held-out voices 6 more of the Caribbean woman's "two", "blue"
// and "bird" in quiet and echoing rooms (70-79) and one Lancashire substitution ("four" for "three"
// at 59). Counted so in noise too, 8 hesitations in noise were scored (57-78): that noise is heard
// as phones.
// In noise a one-word answer whose vowels are all a hesitation's ("uh", "er": AH, ER; "bird",
// "sun", "mum"; a word of those vowels alone is a hesitation's own) must have one of its consonants
// heard, at its place or as one of its kind (a nasal of its place for a stop): the hesitation
// search leaves those vowels out for it and so cannot tell a lone "uh" or "er" from it, and the
// noise masks the stops that tell it in a quiet room. There a consonant keeps its kind more than
// its place (the S of "sun" heard as TH, the N as M, the B of "bird" as M or W, its closure
// voiced). On the full bench this refused 18 of the 19 hesitations in noise that were still scored
// (a lone "uh" and "er" for "bird", 70-100) and no other reading; on the held-out voices 8 of those
// 8 and 2 correct "bird" in noise (of the 6 scored: Lancashire English at 175 words a minute, the
// loop hearing "oo ah", and Klatt's, its B heard as F in the quiet before the speech). Held to it,
// a word of any other vowel lost most of its correct readings in noise ("two" 18 of 18, its T heard
// as TH or F). So heard in noise, a consonant also tells a one-word answer's replaced vowel for the
// word's own: this scored 4 more correct "book" and "bird" in noise on the full bench (61-79) and
// one on the held-out voices (57), and no other reading. And for such a word in noise this test
// stands for kLeastAgainstHesitation, whose search has neither its vowel nor the other and
// explained correct "bird" in noise better than the word did (-8.1 to -10.5 per frame): 3 more
// scored on the full bench (78-89) and no other reading; on the held-out voices 4 more (79-99) and
// a Lancashire "er" (78, its end heard as B).
constexpr const char* kPlaces[] = {"B P M W F V", "D T N L S Z", "TH DH", "SH ZH CH JH Y R", "G K NG", "HH"};
constexpr int kPlaceSlackFrames = 2;
// A choice among single words is told as none where nothing of the alternative named was heard. With
// its vowel heard as one that no learner says for the word's (kConfusablePhones), the word rests on
// its consonants: unless each of them was heard at its place (a voiceless stop's breath heard as a
// fricative counting for it), the vowel counts as wholly unexplained, not as kChoiceReplacedShare.
// "green" for "red" in an echoing room aligns as R, IY for EH and a D where the loop heard the
// vowel's echo as N; "green" for "blue" in noise as a squeezed B, an L the loop did not hear and IY
// for UW. And a word whose consonants were each replaced by another or squeezed, one of them
// replaced, none heard at its place and none of them heard by the loop over the word, is a vowel
// alone: a Caribbean "uh" said like "aw", B for the D of "dog" and G squeezed. On the full bench
// (3,576 readings) the two told the 5 "green" for "red|blue" and the 3 "uh" for "cat|dog|pig" that
// were still named (none of them told 262 -> 270 of 270) and changed no other reading: of the 162
// right one-word choices only RP's "pig" in reverb had such a vowel (EY for IH), its P heard as
// breath (HH) and its G as G, and none had a consonant replaced. Over the engine tests' rooms (nine
// voices at two rates, quiet, noisy and echoing: 300 readings of "cat", "dog", "pig", "red", "blue",
// "green" and "uh") they told 5 more "green" and "uh" in an echoing room and named every right answer
// as before, once the loop's hearing one of the word's own consonants counted: RP's noisy "red" had
// its R aligned as W where the loop heard R, its D squeezed.

// A one-word answer that ends in a vowel and a stop ("book", "bird", "dog") is refused, read in a
// quiet room, when the frames its stop was placed over hold too little sound: a lone "uh", "er" or
// "oo" aligns as the word's vowel, and the stop after it takes the fewest frames the model allows
// at the vowel's end, or the quiet after it, where a said stop has its closure's voicing or its
// release's burst and breath. A room is quiet when its loud frames (the fifth loudest) stand at
// least kQuietRoomDb over its floor (the 10th percentile frame), as SpeechActivity measures them,
// on the recording as it came (the noise that masks a stop is in it); a frame holds sound at
// kStopSoundOverFloorDb over the floor, and the stop needs at least kLeastStopSoundFrames such
// frames. In noise the floor hides a said stop as well (its frames held none in correct words), so
// there it is not asked. Measured on the scoring bench (every voice and rate, 18 readings each of
// clean, reverb and noise): loud frames stood 42-51 dB over the floor in clean and reverb
// recordings, 12-17 dB in noise. Over the stop's frames the correct "dog", "book" and "bird" held
// 5-22 frames of sound (a voiceless K's closure is silent, its release 5-6 frames), the one-phoneme
// error "dok" for "dog" 4-15; the lone "uh" and "er" for "bird", "uh" and "oo" for "book" that the
// other limits kept held 0-3 (in reverb the vowel's echo fills the 3 frames of a squeezed stop). At
// 15 and 20 dB over the floor the counts moved by a frame at most. On the full bench (15 dB and 30
// dB, then these) it refused 40 more of those hesitations, all that were kept in clean and reverb,
// and scored no other reading otherwise. A quiet room of 35 dB keeps a stop's release 25 dB under
// the vowel 10 dB over the floor.
// A choice of single words is held to it too, for the word it names. On the bench's voices it
// changed no reading; on the voices none of these limits was fitted on (the scoring bench's
// --held-out, 2,388 readings) it told 8 more hesitations for "cat|dog|pig" as none of them (166 of
// 180 -> 174), a Caribbean woman's "uh" among them, named "dog" at 92 in a quiet room with its D in
// the quiet before the vowel and its G in the quiet after it, and named every right answer as before.
constexpr double kQuietRoomDb = 35.0;
constexpr double kStopSoundOverFloorDb = 10.0;
constexpr int kLeastStopSoundFrames = 4;
// An echoing room is quiet too, and the echo of a lone vowel fills the frames of a stop placed after
// it: the stop's frames that lie past the speech, in the quiet the recording was cut with (where the
// level fell under what SpeechActivity hears as speech), hold its sound only from its release, a
// frame at least kReleaseRiseDb over the quietest frame of the stop before it; an echo only falls.
// A Caribbean "uh" for "dog" in the bench's reverb (175 words a minute) aligned its G over the echo
// and the recording's last 200 ms: 21 frames, 10 of them over the floor, 8 of those past the speech,
// falling from -39 to -47 dBFS with rises of 3 dB at most; the stop's sound counted 10 frames, and it
// scored 65. Measured on every one-word answer of the bench read in a quiet or an echoing room
// (every voice and rate): the correct "dog", "book" and "bird" and the one-phoneme error "dok"
// kept 7, 5, 8 and 4 sounding frames at the least (a K's release after its silent closure rises 25
// dB or more; a voiced G's closure that fades into the quiet loses up to 3 frames); that "uh" kept 2
// and so is refused, and every other reading is refused or scored as before. A rise of 6, 10, 15 or
// 20 dB kept the same least counts but for 1-2 frames of en-us+f3's "dok" and "book" from 10 dB; 6
// is twice the largest rise of that echo.
constexpr double kReleaseRiseDb = 6.0;

// The recording's frame levels, as SpeechActivity measures them.
QList<double> levelsOf(const PcmAudio& recording) {
    const int frame = recording.sampleRate * kFrameMs / 1000;
    const auto* samples = reinterpret_cast<const qint16*>(recording.samples.constData());
    QList<double> levels;
    for (qsizetype at = 0; frame > 0 && at + frame <= recording.samples.size() / 2; at += frame)
        levels.append(frame_levels::levelDb(samples + at, frame));
    return levels;
}

bool quietRoom(const QList<double>& levels) {
    return levels.size() >= 5 && frame_levels::loudDb(levels) - frame_levels::floorDb(levels) >= kQuietRoomDb;
}

// A voiceless stop, released with a breath of noise that the free loop hears as a fricative.
bool aspirated(const QByteArray& phone) {
    return phone == "P" || phone == "T" || phone == "K";
}

// Its place's index in kPlaces, -1 for a vowel.
int placeOf(const QByteArray& phone) {
    for (int p = 0; p < int(std::size(kPlaces)); ++p)
        if (QByteArray(kPlaces[p]).split(' ').contains(phone)) return p;
    return -1;
}
// PocketSphinx's path scores are its log base 1.0001 shifted right by these bits; the grammar's odds
// are kept unshifted.
constexpr int kScoreShift = 10;

const PhoneClass& classOf(const QByteArray& phone) {
    for (const PhoneClass& c : kPhoneClasses)
        for (const QByteArray& p : QByteArray(c.phones).split(' '))
            if (p == phone) return c;
    return kVowels;
}

// Whether a stop may be followed by its breath (kAspiration) before the phone after it: a voiceless
// stop before a vowel.
bool breathBefore(const QByteArray& stop, const QByteArray& next) {
    return aspirated(stop) && &classOf(next) == &kVowels;
}

// Whether an alignment's placed phones (expected or replaced, in order) say this pronunciation, each
// replaced one as another of its class.
bool saysPronunciation(std::span<const PhoneWord> phones, const QList<QByteArray>& pronunciation) {
    if (phones.size() != size_t(pronunciation.size())) return false;
    for (qsizetype k = 0; k < pronunciation.size(); ++k)
        if (phones[k].kind == kReplaced ? &classOf(phones[k].phone) != &classOf(pronunciation[k])
                                        : phones[k].phone != pronunciation[k])
            return false;
    return true;
}

// The phones a learner says in place of a vowel or a fricative, the rivals its rivalry, class
// margin and competition (see Phone) measure it against; a phone of a smaller class (stops, nasals,
// liquids and glides), or one not listed, has every other phone of its class. Among fifteen vowels
// or eleven fricatives, some phone of the class often fits a frame or a stretch of a rightly said
// one better by chance (an accent's vowel, the end of a vowel gliding to the next), and the phone
// is marked down for a mistake no learner makes; a pupil's errors are its neighbours: a vowel said
// as the next one in height or from front to back (IH and IY, EH and AE, AE and AH, UH and UW), a
// fricative as one of the same place or voicing (TH and S, F and DH, S and SH and Z, CH and SH).
// The pairs were set from those confusions, not fitted. On the scoring bench's fitting readings
// (--quick --dump) they raised the phoneme-error AUC of the men's voices from 0.799 to 0.811
// (vowels alone 0.808, fricatives alone 0.801), and on every reading (2,982) from 0.798 to 0.809
// (0.770 to 0.781 for all nine voices; the raised voices 0.718 to 0.730), the substitution AUC
// unchanged (0.957 men's, 0.920 against 0.921 raised) and correct readings' 5th percentile the same
// or up to 4.6 points higher in every voice; no refusal or choice changed. The gain is in right
// words marked down less: against the same word read right the AUC stayed (0.725 against 0.727).
// With the classes' shares refitted leaving each of the 11 error kinds out in turn, the kind left out
// scored a mean AUC of 0.787 (against every phone of the class: 0.762). kPhoneClasses' ranges and
// shares were measured against the whole class and kept: measured again against these
// rivals, by the same percentiles, the ranges lowered the AUC (0.809 to 0.797), and refitted shares
// gave none higher.
struct ConfusablePhones {
    const char* phone;
    const char* with;  // blank-separated
};
constexpr ConfusablePhones kConfusablePhones[] = {
    {"AA", "AH AO AE"}, {"AE", "EH AH AA"}, {"AH", "AA AE ER UH"}, {"AO", "AA OW UH"}, {"AW", "AO AA OW"},
    {"AY", "AA AE EY"}, {"EH", "AE IH EY"}, {"ER", "AH"},          {"EY", "EH IY"},    {"IH", "IY EH"},
    {"IY", "IH"},       {"OW", "AO UW"},    {"OY", "AO"},          {"UH", "UW AH"},    {"UW", "UH OW"},
    {"S", "TH SH Z"},   {"Z", "S DH ZH"},   {"TH", "S F DH"},      {"DH", "TH Z"},     {"F", "TH V HH"},
    {"V", "F DH"},      {"SH", "S CH ZH"},  {"ZH", "SH Z JH"},     {"CH", "SH JH"},    {"JH", "CH ZH"},
    {"HH", "F"},
};

// The phones a placed phone is measured against (kConfusablePhones), itself not among them.
QList<QByteArray> rivalsOf(const QByteArray& phone) {
    for (const ConfusablePhones& c : kConfusablePhones)
        if (phone == c.phone) return QByteArray(c.with).split(' ');
    QList<QByteArray> rivals;
    for (const QByteArray& other : QByteArray(classOf(phone).phones).split(' '))
        if (other != phone) rivals.append(other);
    return rivals;
}

// The model's UW after these consonants is another unit than after the rest or silence: the
// fronted American "oo" of "two", "do", "new" (mdef senones 4646/4647 and 4679; after K, G, P, B, M,
// F or silence 4629/4658). A back "oo", as Caribbean and RP English and many pupils say "two", fits
// that unit badly and a rival of it (UH, OW, or the back UW after a K or G) far better, so such a
// vowel is also measured by its own frames alone, where the search gives it silence before it and
// the back unit (see measureRivalry, measureCompetition, consonantsAgainstNone): its best over its
// contexts, as the class margin's units are, each rival in the same context. The consonants were
// read from the model's definition, not fitted. On the scoring bench's right "two" (every voice and
// condition, 54 readings), Caribbean English's vowel at 175 words a minute, clean and in reverb, had
// a rivalry of -588 and -761 and a competition of -11 and -375 with the fronted unit, 0 and 0, 112
// and 3 so measured (scores 68 and 67 -> 92 and 92), and the consonants' measure of the four refused
// in noise (Scottish, Caribbean and RP English at 130, RP at 175: -77, -39, -89 and -97) came to
// -20, -9, -15 and -10 (scored 92-100); only the Caribbean "two" heard as "oh" in reverb stays
// refused. Every reading of the bench's items 0, 1, 11, 12, 21, 22, 26, 29 (with UW after B and R),
// 35-38, 60-64 and 66-69 scored as before; on the full bench (3,576 readings) only "two" and the
// "you" of a sentence choice (right words 0.4-1.4 higher) scored otherwise: Caribbean English's 5th
// percentile of correct readings 3.2 -> 63.2, Scottish English's 77.0 -> 78.0, the phoneme-error AUC
// 0.807 -> 0.809, the substitution AUC 0.954 -> 0.955, no refusal of a non-answer, choice or "none"
// changed; the real-time factor 0.147 -> 0.153. Measured too on "two" and vowels said in its place
// (five men's voices at 130 words a minute, quiet and noisy room, the engine tests' rooms): right
// readings refused or low went from 0 to 94 (RP, noisy), 0 to 99 (Scottish, noisy), 0 to 66
// (Caribbean, quiet: its T still placed as G) and 85 to 100 (US, quiet); of the wrong vowels,
// "tuh" (UH, short) rose from 0 to 84 and 95 in two noisy rooms, RP's "toe" from 88 to 100 (it is
// 100 in noise either way: this model's OW is the American one, and RP's "oh" fits its UW better),
// and "taw" (AO) stayed at 0-64 in every room, as it was.
constexpr std::array<std::string_view, 9> kFrontingConsonants = {"T",  "D",  "S",  "Z", "N",
                                                                 "CH", "JH", "SH", "Y"};
constexpr const char* kFrontedVowel = "UW";

// Whether the phone, after that one, is the model's fronted unit.
bool frontedAfter(const QByteArray& before, const QByteArray& phone) {
    return phone == kFrontedVowel && std::find(kFrontingConsonants.begin(), kFrontingConsonants.end(),
                                               std::string_view(before.constData(), size_t(before.size()))) !=
                                         kFrontingConsonants.end();
}

// A measure as 0..1 by its class's range: 1 at or above `right`, 0 at or below `wrong`, linear between.
double withinRange(double value, double right, double wrong) {
    return std::clamp((value - wrong) / (right - wrong), 0.0, 1.0);
}

// The recording with the faint noise every microphone has added (under 16 steps of 16 bits, -66 dBFS):
// stretches of digital silence, as a synthetic or trimmed recording has, otherwise leave the
// features without energy and the alignment of the words around them astray.
PcmAudio withNoiseFloor(const PcmAudio& recording) {
    PcmAudio audio = recording;

    auto* samples = reinterpret_cast<qint16*>(audio.samples.data());
    quint32 seed = 12345;
    for (qsizetype i = 0; i < audio.samples.size() / 2; ++i) {
        seed = seed * 1103515245u + 12345u;
        samples[i] = qint16(std::clamp(int(samples[i]) + int(seed >> 16) % 33 - 16, -32768, 32767));
    }
    return audio;
}

// The written word as the dictionary spells it: lower case, without the punctuation around it.
QString normalised(const QString& word) {
    QString text = word.toLower();
    const auto inWord = [](QChar c) { return c.isLetterOrNumber(); };
    qsizetype begin = 0, end = text.size();
    while (begin < end && !inWord(text[begin])) ++begin;
    while (end > begin && !inWord(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}
}  // namespace

SpeechModel SpeechModel::installed() {
    const QString root = QStringLiteral("/usr/share/pocketsphinx/model/en-us/");
    return {.acousticModel = root + QStringLiteral("en-us"),
            .dictionary = root + QStringLiteral("cmudict-en-us.dict"),
            .phoneLanguageModel = root + QStringLiteral("en-us-phone.lm.bin"),
            .languageModel = root + QStringLiteral("en-us.lm.bin")};
}

bool SpeechModel::isPresent() const {
    return QFileInfo(acousticModel + QStringLiteral("/mdef")).isFile() && QFileInfo(dictionary).isFile() &&
           QFileInfo(phoneLanguageModel).isFile();
}

namespace {
// A raised voice is heard with the front end's frequencies lowered: a child's shorter vocal tract puts
// every formant higher than in the adult voices the model learnt from, by a fifth to a half, and a
// woman's by a sixth to a quarter, and the model then hears many of its phones as others. The voice's
// pitch tells which (a man's speaks under about 150 Hz, a woman's and a child's above 170; between
// them, see kWarps). The bench's voices, each recording's median pitch (every condition): the six
// men's 78-113 Hz, the woman's
// (espeak-ng's en-us+f3) 174-235 Hz, the children's (en-us and en-gb at their highest pitch, then
// pitch and formants raised by 350 cents) 186-222 Hz. The woman's and the children's overlap, so
// no step of pitch between them tells them apart; their formants are alike too (the woman's 1.20,
// 1.35 and 1.25 times the man's for the first three, the children's 1.22), and all are heard with
// the one warp.
//
// The front end lays its filters out between the same edges of the recording's band (130 and
// 6800 Hz) whatever the warp, so dividing every frequency by the warp (PocketSphinx's
// inverse_linear) moves the filters of the formants' range (300-3500 Hz) only 1.05-1.10 times at
// 1.35. The piecewise linear warp divides every frequency under kWarpBreakHz by the warp and
// squeezes the band above it into the rest: at 1.35 those filters move 1.18-1.25 times, as far as
// these voices' formants are from the men's.
//
// On the full bench (2,982 recordings), against inverse_linear at 1.35 (the best of 1.2-1.4 when it
// was set), the raised voices' figures: correct readings' 5th percentile (woman / en-us child /
// en-gb child) 77.2 / 61.0 / 62.0 -> 77.5 / 82.2 / 81.8, substitution AUC 0.921 -> 0.963,
// phoneme-error AUC 0.718 -> 0.788, non-answers refused 155 -> 158 of 162, multiple choice right
// 77 -> 100 of 108, none of them told 70 -> 77 of 90; the men's 1,980 recordings are heard as
// before, to the last figure. On the raised voices alone (990 recordings), the piecewise warp at
// 1.3 lost the en-gb child (5th percentile 74.5); at 1.4 and 1.45 the phoneme-error AUC rose to
// 0.800-0.801, but substitutions (0.959-0.962), non-answers (155-156) and multiple choice (98)
// fell, and at 1.45 the woman's 5th percentile to 74.5. 1.35 stays.
struct VoiceWarp {
    double fromPitchHz;
    double warp;
};
// A further step for a child's higher voice (a girl of ten speaks near 230-300 Hz, a woman near
// 165-255 Hz) was measured on voices raised as the bench's children but by 600 and 700 cents
// (formants 1.41 and 1.5 times the man's, pitch 216-258 and 229-267 Hz). Heard wholly at 1.5 or 1.6,
// the first's 5th percentiles rose from 54-70 to 72-75; with 1.6 from 250 Hz, the second's from 0-11
// to 58-64. The step reaches none of the bench's voices, and it scored the bench's tone melody (read
// as 296 Hz) for "Good morning teacher" in noise, which the warp of 1.35 refuses: it is not kept.
// Where a high man's voice and a low woman's meet, pitch cannot tell them apart: espeak-ng's men at
// their highest pitch (-p 90 to 99) and its en-us+f4 and en-029+f4 women speak at 148-178 Hz alike,
// the women's one-word answers under 165 Hz. There a middle warp, 1.15 (near the geometric mean of
// 1 and 1.35), from 150 Hz, and the woman's from 170 (under the bench's woman's least, 174). On the
// bench's voices it scored one reading otherwise (en-us+f3's "sun" in reverb, 84 -> 100). On the
// bench's --held-out voices (2,388 readings), against the one step at 165: en-us+f4's 5th
// percentile of correct readings 0 -> 62.1 (its "dog", refused in a quiet room, 79), en-029+f4's 0
// -> 0 (mean 73.8 -> 75.2), substitution AUC 0.931 -> 0.932, phoneme-error AUC 0.779 -> 0.782,
// multiple choice right 229 -> 231 of 252, non-answers refused 471 -> 469 of 480 (the women's "uh"
// and "er" for "bird" in noise); in the engine tests' still room, of nine one-word answers by the two
// women, a "dog" at 175 words a minute went from refused to 80 and a "bird" at 175 from 100 to
// refused, the rest within 5 points. On five men's voices at those pitches (en-us at -p 90 and 99,
// en-gb at 95, RP and Scottish English at 99; 1,992 readings): 5th percentiles 74.2 / 64.1 / 73.1 /
// 76.0 / 69.0 -> 68.2 / 71.1 / 75.2 / 75.0 / 71.2, substitution AUC 0.940 -> 0.948, phoneme-error
// AUC 0.767 -> 0.789, non-answers 382 -> 385 of 402, multiple choice 194 -> 196 of 210, none of
// them told 147 -> 149 of 150. The woman's one step moved down to 150 Hz instead took en-gb's at
// -p 95 to 2.8 and RP's at 99 to 57.5 (with the two women, substitution AUC 0.939 -> 0.905).
// Its loop decoder costs 7 MB (a test process's peak 111 -> 118 MB) and 20-60 ms of the model's
// load (bench_speech: 238-275 -> 293-298 ms).
constexpr VoiceWarp kWarps[] = {{0.0, 1.0}, {150.0, 1.15}, {170.0, 1.35}};
// Over the fourth formant of a child's voice, where only the fricatives' noise is left. With 4000,
// 4500, 5000, 5500 and 6000 Hz, on the raised voices as above: 5th percentiles 73.5-83.2 (the
// least 73.5 at 4000 Hz), substitution AUC 0.954-0.972, phoneme-error AUC 0.767-0.796, multiple
// choice 98-102 of 108: a plateau, 5000 in its middle. At 7000 Hz the band's upper edge (6800 Hz)
// lies under the break and the warp is inverse_linear's.
constexpr double kWarpBreakHz = 5000.0;

// senones: the folder to write every utterance's senone scores to; none when empty. warp: the front
// end's frequencies under kWarpBreakHz divided by it. dictionary: the words it knows, the model's
// when empty.
ps_decoder_t* newDecoder(const SpeechModel& model, const QByteArray& senones, double warp = 1.0,
                         const QString& dictionary = {}) {
    const QByteArray hmm = model.acousticModel.toLocal8Bit();
    const QByteArray dict = (dictionary.isEmpty() ? model.dictionary : dictionary).toLocal8Bit();
    // Every senone scored in every frame makes the two searches' acoustic scores comparable.
    const QByteArray beam = QByteArray::number(kBeam, 'g', 3),
                     wordBeam = QByteArray::number(kWordBeam, 'g', 3);
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE,                            //
                    "-hmm", hmm.constData(), "-dict", dict.constData(),  //
                    "-compallsen", "yes", "-beam", beam.constData(), "-wbeam", wordBeam.constData(), "-pbeam",
                    beam.constData(), "-remove_silence", "no", "-remove_noise", "no", nullptr);
    if (!config) {
        log(QStringLiteral("speech: the recogniser's settings were refused"));
        return nullptr;
    }
    if (!senones.isEmpty()) cmd_ln_set_str_r(config, "-senlogdir", senones.constData());
    if (warp != 1.0) {
        // Below kWarpBreakHz every frequency is divided by the warp; the band above it is squeezed
        // into the rest, up to half the sampling rate.
        const QByteArray params =
            QByteArray::number(1.0 / warp, 'f', 4) + ' ' + QByteArray::number(kWarpBreakHz, 'f', 0);
        cmd_ln_set_str_r(config, "-warp_type", "piecewise_linear");
        cmd_ln_set_str_r(config, "-warp_params", params.constData());
    }
    // The front end keeps a warp's parameters in globals while it lays out its filters: one decoder
    // made at a time, or a scorer made on another thread could take this one's warp.
    static std::mutex making;
    const std::lock_guard lock(making);
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (!decoder)
        log(QStringLiteral("speech: cannot load the speech model from %1").arg(model.acousticModel));
    return decoder;
}
}  // namespace

namespace {
// The language model's likeliest words, likeliest first, read once in the process; the model itself
// (26 MB) is not kept. Reading it takes about a quarter of a second, paid by the first one-word
// answer instead of every scorer's load.
const QList<QByteArray>& likeliestWords(const QString& languageModel) {
    static std::mutex reading;
    static QHash<QString, QList<QByteArray>> read;
    const std::lock_guard lock(reading);
    const auto known = read.constFind(languageModel);
    if (known != read.constEnd()) return *known;
    QList<QByteArray>& words = read[languageModel];
    logmath_t* logmath = logmath_init(1.0001, 0, 0);
    ngram_model_t* lm =
        logmath ? ngram_model_read(nullptr, languageModel.toLocal8Bit().constData(), NGRAM_AUTO, logmath)
                : nullptr;
    if (lm) {
        QList<std::pair<int, QByteArray>> unigrams;
        const int32 count = int32(ngram_model_get_counts(lm)[0]);
        for (int32 wid = 0; wid < count; ++wid) {
            const char* name = ngram_word(lm, wid);
            if (name && name[0] != '<') unigrams.append({ngram_score(lm, name, nullptr), name});
        }
        // Enough that kCommonWords of them are in any dictionary made for the model.
        const qsizetype kept = std::min<qsizetype>(2 * kCommonWords, unigrams.size());
        std::partial_sort(unigrams.begin(), unigrams.begin() + kept, unigrams.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (qsizetype i = 0; i < kept; ++i) words.append(unigrams[i].second);
        ngram_model_free(lm);
    } else {
        log(QStringLiteral("speech: cannot read the language model %1").arg(languageModel));
    }
    if (logmath) logmath_free(logmath);
    return words;
}
}  // namespace

PronunciationScorer::PronunciationScorer(const SpeechModel& model)
    : _senonePhones(SenonePhones::read(model.acousticModel + QStringLiteral("/mdef"))) {
    err_set_logfp(nullptr);
    _decoder = newDecoder(model, {});
    if (!_decoder || !prepareLoop(_decoder)) {
        if (_decoder) ps_free(_decoder);
        _decoder = nullptr;
        return;
    }
    // The loop runs first over each recording, on a decoder of its own that keeps every frame's
    // senone scores in a file; the alignments after it search those instead of computing the model's
    // densities again, which is most of a search's time. (A decoder that has decoded audio reads
    // senone scores past its buffers, so the two stay apart.) A loop knows only its phones, added to
    // an empty dictionary: the model's takes most of a decoder's load and memory.
    for (const VoiceWarp& warp : kWarps) {
        auto folder = std::make_unique<QTemporaryDir>();
        QFile words(folder->filePath(QStringLiteral("loop.dict")));
        if (!folder->isValid() || !words.open(QIODevice::WriteOnly)) break;
        words.close();
        ps_decoder_t* loop = newDecoder(model, folder->path().toLocal8Bit(), warp.warp, words.fileName());
        if (loop && !prepareLoop(loop)) {
            ps_free(loop);
            loop = nullptr;
        }
        if (!loop) break;
        _loopDecoders.push_back({loop, std::move(folder)});
    }
    _languageModel = model.languageModel;
}

bool PronunciationScorer::prepareLoop(ps_decoder_s* decoder) {
    const int phones = int(std::size(kPhones));
    bool added = true;
    for (int i = 0; i < phones && added; ++i)
        added = ps_add_word(decoder, loopWord(kPhones[i]).constData(), kPhones[i], i == phones - 1) >= 0;
    fsg_model_t* loop = added ? loopGrammar(decoder) : nullptr;
    const bool prepared = loop && ps_set_fsg(decoder, kLoop, loop) == 0 && ps_set_search(decoder, kLoop) == 0;
    if (loop) fsg_model_free(loop);
    if (!prepared) log(QStringLiteral("speech: cannot prepare the phone loop"));
    return prepared;
}

PronunciationScorer::~PronunciationScorer() {
    for (const LoopDecoder& loop : _loopDecoders) ps_free(loop.decoder);
    if (_decoder) ps_free(_decoder);
}

bool PronunciationScorer::addWords(int alternatives, const QList<int>& words) {
    QList<std::pair<QByteArray, const char*>> missing;
    for (int a = 0; a < alternatives; ++a)
        for (int i = 0; i < words[a]; ++i) {
            const QByteArray key = QByteArray::number(a) + '_' + QByteArray::number(i);
            if (_added.contains(key)) continue;
            _added.insert(key);
            for (const char* phone : kPhones)
                for (char kind : {kExpected, kGarbage, kReplaced})
                    missing.append({phoneWord(kind, a, i, phone), phone});
            missing.append({phoneWord(kAspiration, a, i, kAspirationPhone), kAspirationPhone});
        }
    // The searches learn of the new words with the last one.
    for (qsizetype i = 0; i < missing.size(); ++i)
        if (ps_add_word(_decoder, missing[i].first.constData(), missing[i].second, i + 1 == missing.size()) <
            0)
            return false;
    return true;
}

double PronunciationScorer::phoneScore(const QByteArray& phone, double goodness) {
    if (std::isnan(goodness)) return 0.0;
    const Range& range = classOf(phone).goodness;
    return withinRange(goodness, range.right, range.wrong);
}

double PronunciationScorer::phoneScore(const Phone& phone) {
    const PhoneClass& c = classOf(phone.name);
    if (phone.replaced) return c.replacedCredit;
    const MeasureShares& shares = c.shares;
    double sum = shares.goodness * phoneScore(phone.name, phone.goodness), weights = shares.goodness;
    const auto add = [&](double value, const Range& range, double weight) {
        if (std::isnan(value)) return;
        sum += weight * withinRange(value, range.right, range.wrong);
        weights += weight;
    };
    add(phone.rivalry, c.rivalry, shares.rivalry);
    add(phone.classMargin, c.margin, shares.margin);
    add(phone.competition, c.competition, shares.competition);
    // Without the other measures (no senone scores), by goodness alone.
    const double score = weights > 0 ? sum / weights : phoneScore(phone.name, phone.goodness);
    if (std::isnan(phone.goodness)) return score;
    const double floorFrom = c.goodness.wrong + kGoodnessFloorFrom;
    return std::min(score, withinRange(phone.goodness, floorFrom, floorFrom - kGoodnessFloorWidth));
}

double PronunciationScorer::wordGoodness(const QList<Phone>& phones) {
    if (phones.isEmpty()) return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0, weights = 0.0;
    double weakest = 1.0;
    bool measured = false;
    for (const Phone& phone : phones) {
        const PhoneClass& c = classOf(phone.name);
        sum += c.wordWeight * std::pow(phoneScore(phone), kWordPower);
        weights += c.wordWeight;
        if (phone.replaced) {
            weakest = std::min(weakest, c.replacedCredit);
        } else if (!std::isnan(phone.competition)) {
            weakest =
                std::min(weakest, withinRange(phone.competition, c.competition.right, c.competition.wrong));
        } else {
            continue;
        }
        measured = true;
    }
    const double mean = std::pow(sum / weights, 1.0 / kWordPower);
    return std::pow(measured ? kWeakestPhoneWeight * weakest + (1.0 - kWeakestPhoneWeight) * mean : mean,
                    kWordCalibration);
}

QList<PronunciationScorer::Pronunciation> PronunciationScorer::dictionaryPronunciations(
    const QByteArray& entry) const {
    QList<Pronunciation> found;
    // A word's further pronunciations are "word(2)", "word(3)" ...
    for (int variant = 1; variant < 10; ++variant) {
        const QByteArray name = variant == 1 ? entry : entry + '(' + QByteArray::number(variant) + ')';
        char* phones = ps_lookup_word(_decoder, name.constData());
        if (!phones) break;
        Pronunciation pronunciation = QByteArray(phones).simplified().split(' ');
        ckd_free(phones);
        if (!pronunciation.isEmpty() && !pronunciation.front().isEmpty()) found.append(pronunciation);
    }
    return found;
}

QList<PronunciationScorer::Pronunciation> PronunciationScorer::pronunciations(const QString& word) {
    const QString entry = normalised(word);
    if (entry.isEmpty()) return {};
    // A number is read as its words, each word's first pronunciation after the other.
    const QStringList numberWords = Pronunciations::numberWords(entry);
    if (!numberWords.isEmpty()) {
        Pronunciation joined;
        for (const QString& part : numberWords) {
            const QList<Pronunciation> parts = dictionaryPronunciations(part.toUtf8());
            if (parts.isEmpty()) return {};
            joined += parts.front();
        }
        return {joined};
    }
    // Our phone words start with "_": none is an expected word.
    if (entry.startsWith(u'_')) return {};
    QList<Pronunciation> found = dictionaryPronunciations(entry.toUtf8());
    if (!found.isEmpty()) return found;
    const auto cached = _spoken.constFind(entry);
    if (cached != _spoken.constEnd()) return *cached;
    const Pronunciation spoken = Pronunciations::spokenPhones(entry);
    if (!spoken.isEmpty()) found.append(spoken);
    log(spoken.isEmpty()
            ? QStringLiteral("speech: no pronunciation of \"%1\"; it is left out of the score").arg(entry)
            : QStringLiteral("speech: \"%1\" is not in the dictionary; espeak-ng reads it %2")
                  .arg(entry, QString::fromLatin1(spoken.join(' '))));
    return _spoken[entry] = found;
}

QList<PronunciationScorer::Segment> PronunciationScorer::decode(ps_decoder_s* decoder, const char* search,
                                                                const PcmAudio& audio, int* pathScore) {
    if (ps_set_search(decoder, search) != 0 || ps_start_utt(decoder) != 0) return {};
    const auto* samples = reinterpret_cast<const int16*>(audio.samples.constData());
    ps_process_raw(decoder, samples, size_t(audio.frameCount()), FALSE, TRUE);
    ps_end_utt(decoder);
    return segments(decoder, pathScore);
}

QList<PronunciationScorer::Segment> PronunciationScorer::decodeSenones(const char* search, int* pathScore,
                                                                       QByteArray window) {
    if (ps_set_search(_decoder, search) != 0) return {};
    FILE* file = window.isEmpty() ? std::fopen(_senones.toLocal8Bit().constData(), "rb")
                                  : fmemopen(window.data(), size_t(window.size()), "rb");
    if (!file) return {};
    const int frames = ps_decode_senscr(_decoder, file);
    std::fclose(file);
    return frames > 0 ? segments(_decoder, pathScore) : QList<Segment>{};
}

QList<PronunciationScorer::Segment> PronunciationScorer::segments(ps_decoder_s* decoder, int* pathScore) {
    QList<Segment> segments;
    int32 score = 0;
    if (!ps_get_hyp(decoder, &score)) return segments;
    if (pathScore) *pathScore = score;
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
        Segment segment;
        // An empty transition comes back as "(NULL)".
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

QList<PronunciationScorer::Segment> PronunciationScorer::decodeLoop(const PcmAudio& audio, int* pathScore,
                                                                    double* heardWarp) {
    _senones.clear();
    if (!_loopDecoders.empty()) {
        const std::optional<double> pitch = medianPitchHz(audio);
        size_t warp = 0;
        while (pitch && warp + 1 < _loopDecoders.size() && *pitch >= kWarps[warp + 1].fromPitchHz) ++warp;
        const LoopDecoder& loop = _loopDecoders[warp];
        QDir folder(loop.senoneFolder->path());
        for (const QString& old : folder.entryList({QStringLiteral("*.sen")}, QDir::Files))
            folder.remove(old);
        QList<Segment> heard = decode(loop.decoder, kLoop, audio, pathScore);
        _loopFrames = ps_get_n_frames(loop.decoder);
        const QStringList written = folder.entryList({QStringLiteral("*.sen")}, QDir::Files);
        if (written.size() == 1) {
            _senones = folder.filePath(written.front());
            if (heardWarp) *heardWarp = kWarps[warp].warp;
            return heard;
        }
        // Without the scores kept, everything runs on the one decoder from now on.
        log(QStringLiteral("speech: the senone scores were not kept in %1").arg(folder.path()));
        for (const LoopDecoder& l : _loopDecoders) ps_free(l.decoder);
        _loopDecoders.clear();
    }
    QList<Segment> heard = decode(_decoder, kLoop, audio, pathScore);
    _loopFrames = ps_get_n_frames(_decoder);
    return heard;
}

namespace {
// Any of the phones after any other at no cost, silence between them where the search finds it.
fsg_model_t* phoneLoop(ps_decoder_s* decoder, const char* name, std::span<const char* const> phones) {
    logmath_t* logmath = ps_get_logmath(decoder);
    const float lw = cmd_ln_float32_r(ps_get_config(decoder), "-lw");
    fsg_model_t* fsg = fsg_model_init(name, logmath, lw, 2);
    fsg->start_state = 0;
    fsg->final_state = 1;
    for (const char* phone : phones) {
        const int wid = fsg_model_word_add(fsg, loopWord(phone).constData());
        fsg_model_trans_add(fsg, 0, 0, 0, wid);
        fsg_model_trans_add(fsg, 0, 1, 0, wid);
    }
    return fsg;
}

// The hesitation sounds that no expected alternative has, nor a vowel's neighbour (expected: per
// alternative, per word, its pronunciations); without `hum`, kHumVowel left out too.
template <typename Expected>
std::vector<const char*> hesitationPhones(const Expected& expected, bool hum = true) {
    const auto expectedHas = [&](const char* phone) {
        for (const auto& words : expected)
            for (const auto& word : words)
                for (const auto& pronunciation : word)
                    if (pronunciation.contains(QByteArray(phone))) return true;
        return false;
    };
    std::vector<const char*> phones;
    for (const char* phone : kHesitationPhones) {
        bool left = !hum && qstrcmp(phone, kHumVowel) == 0;
        if (&classOf(phone) == &kVowels) {
            left = left || expectedHas(phone);
            for (const auto& [one, other] : kHesitationNeighbours)
                if (qstrcmp(phone, one) == 0 || qstrcmp(phone, other) == 0)
                    left = left || expectedHas(one) || expectedHas(other);
        }
        if (!left) phones.push_back(phone);
    }
    return phones;
}

// Whether a vowel placed for one of the word's (its pronunciations) is none that a learner says for
// any of the word's vowels.
bool farVowel(const QByteArray& vowel, const QList<QList<QByteArray>>& word) {
    if (&classOf(vowel) != &kVowels) return false;
    for (const QList<QByteArray>& pronunciation : word)
        for (const QByteArray& phone : pronunciation)
            if (phone == vowel || rivalsOf(phone).contains(vowel)) return false;
    return true;
}

// Whether the word (its pronunciations) is a lone "uh" or "er" but for its consonants: each
// pronunciation has consonants, and no vowel but those.
bool hesitationWithConsonants(const QList<QList<QByteArray>>& word) {
    for (const QList<QByteArray>& pronunciation : word) {
        bool consonant = false;
        for (const QByteArray& phone : pronunciation) {
            if (&classOf(phone) != &kVowels)
                consonant = true;
            else if (phone != kHesitationNeighbours[0].first && phone != kHesitationNeighbours[0].second)
                return false;
        }
        if (!consonant) return false;
    }
    return !word.isEmpty();
}

// Whether such a far vowel is one of the hesitation's phones.
bool hesitationVowel(const QByteArray& vowel, const std::vector<const char*>& hesitation,
                     const QList<QList<QByteArray>>& word) {
    return std::any_of(hesitation.begin(), hesitation.end(), [&](const char* h) { return vowel == h; }) &&
           farVowel(vowel, word);
}
}  // namespace

fsg_model_s* PronunciationScorer::loopGrammar(ps_decoder_s* decoder) {
    // Every phone: the best-scoring phones, the measure of what was heard.
    return phoneLoop(decoder, kLoop, kPhones);
}

int PronunciationScorer::odds(double probability) const {
    const float lw = cmd_ln_float32_r(ps_get_config(_decoder), "-lw");
    return int32(logmath_log(ps_get_logmath(_decoder), probability) * lw);
}

int PronunciationScorer::skipScore() const {
    return odds(kSkipProbability) >> kScoreShift;
}

fsg_model_s* PronunciationScorer::alignmentGrammar(const QList<QList<QList<Pronunciation>>>& alternatives,
                                                   bool pausesBetweenWords, bool breath) {
    logmath_t* logmath = ps_get_logmath(_decoder);
    const float lw = cmd_ln_float32_r(ps_get_config(_decoder), "-lw");
    const int32 garbage = odds(kGarbagePhoneProbability / double(std::size(kPhones)));
    const int32 moreGarbage = odds(kMoreGarbageProbability / double(std::size(kPhones)));
    const int32 skip = odds(kSkipProbability);
    const int32 replaced = odds(kReplacedPhoneProbability);
    // State 0 starts every alternative and state 1 ends them. An alternative of n words has n - 1
    // inner word boundaries; each word a garbage loop state and a state between each two of its phones.
    const auto breathAfter = [&](const Pronunciation& phones, qsizetype p) {
        return breath && p + 1 < phones.size() && breathBefore(phones[p], phones[p + 1]);
    };
    int states = 2;
    for (const QList<QList<Pronunciation>>& words : alternatives) {
        states += std::max(0, int(words.size()) - 1);
        for (const QList<Pronunciation>& word : words) {
            ++states;
            for (const Pronunciation& p : word) {
                states += std::max(0, int(p.size()) - 1);
                for (qsizetype k = 0; k < p.size(); ++k) states += breathAfter(p, k) ? 1 : 0;
            }
        }
    }
    fsg_model_t* fsg = fsg_model_init(kAlignment, logmath, lw, states);
    fsg->start_state = 0;
    fsg->final_state = 1;
    QList<int> pauses{0, 1};  // the states between words
    int next = 2;
    for (qsizetype a = 0; a < alternatives.size(); ++a) {
        const QList<QList<Pronunciation>>& words = alternatives[a];
        const int n = int(words.size());
        if (n == 0) continue;  // an empty alternative would let silence alone end the path
        QList<int> boundary(n + 1);
        boundary[0] = 0;
        boundary[n] = 1;
        for (int i = 1; i < n; ++i) pauses.append(boundary[i] = next++);
        for (int i = 0; i < n; ++i) {
            const int from = boundary[i], to = boundary[i + 1];
            for (const Pronunciation& phones : words[i])
                for (qsizetype p = 0, state = from; p < phones.size(); ++p) {
                    const int target = p + 1 == phones.size() ? to : next++;
                    const int wid =
                        fsg_model_word_add(fsg, phoneWord(kExpected, int(a), i, phones[p]).constData());
                    fsg_model_trans_add(fsg, int32(state), target, 0, wid);
                    if (breathAfter(phones, p)) {
                        const int released = next++;
                        fsg_model_trans_add(fsg, int32(state), released, 0, wid);
                        fsg_model_trans_add(
                            fsg, released, target, 0,
                            fsg_model_word_add(
                                fsg, phoneWord(kAspiration, int(a), i, kAspirationPhone).constData()));
                    }
                    // In a multiple choice too: an alternative passes for another only where its
                    // replaced phones cost less than the other's own. On the scoring bench the best
                    // path of all the alternatives named one other than the one read in 13 of 216
                    // readings, 17 without them.
                    for (const QByteArray& other : QByteArray(classOf(phones[p]).phones).split(' '))
                        if (other != phones[p])
                            fsg_model_trans_add(
                                fsg, int32(state), target, replaced,
                                fsg_model_word_add(fsg, phoneWord(kReplaced, int(a), i, other).constData()));
                    state = target;
                }
            const int loop = next++;
            pauses.append(loop);
            for (const char* phone : kPhones) {
                const int wid = fsg_model_word_add(fsg, phoneWord(kGarbage, int(a), i, phone).constData());
                fsg_model_trans_add(fsg, from, loop, garbage, wid);
                fsg_model_trans_add(fsg, loop, loop, moreGarbage, wid);
                fsg_model_trans_add(fsg, from, to, garbage, wid);
                fsg_model_trans_add(fsg, loop, to, moreGarbage, wid);
            }
        }
        // Skips, as many words in a row as there are, each at its price; never every word of it.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (j - i < n) fsg_model_null_trans_add(fsg, boundary[i], boundary[j], skip * (j - i));
    }
    if (pausesBetweenWords) {
        // With silence of its own the search adds none at the other states.
        cmd_ln_t* config = ps_get_config(_decoder);
        for (int state : pauses) {
            fsg_model_add_silence(fsg, "<sil>", state, cmd_ln_float32_r(config, "-silprob"));
            fsg_model_add_silence(fsg, "[NOISE]", state, cmd_ln_float32_r(config, "-fillprob"));
        }
    }
    return fsg;
}

fsg_model_s* PronunciationScorer::chainGrammar(int alternative, const QList<ChainStep>& steps) {
    const int breaths =
        int(std::count_if(steps.begin(), steps.end(), [](const ChainStep& s) { return s.breath; }));
    fsg_model_t* fsg =
        fsg_model_init(kAlignment, ps_get_logmath(_decoder), cmd_ln_float32_r(ps_get_config(_decoder), "-lw"),
                       int(steps.size()) + 1 + breaths);
    fsg->start_state = 0;
    fsg->final_state = int(steps.size());
    int next = int(steps.size()) + 1;  // the states after a stop, before its breath
    for (int state = 0; state < steps.size(); ++state) {
        const ChainStep& step = steps[state];
        const int released = step.breath ? next++ : -1;
        for (const QByteArray& phone : step.phones) {
            const int wid =
                fsg_model_word_add(fsg, phoneWord(kReplaced, alternative, step.word, phone).constData());
            fsg_model_trans_add(fsg, state, state + 1, 0, wid);
            if (released >= 0) fsg_model_trans_add(fsg, state, released, 0, wid);
        }
        if (released >= 0)
            fsg_model_trans_add(
                fsg, released, state + 1, 0,
                fsg_model_word_add(
                    fsg, phoneWord(kAspiration, alternative, step.word, kAspirationPhone).constData()));
        if (step.skippable) fsg_model_null_trans_add(fsg, state, state + 1, 0);
    }
    return fsg;
}

QList<PronunciationScorer::Segment> PronunciationScorer::consonantsTakenBack(
    QList<Segment>& path, const QList<Pronunciation>& word, const QList<QList<int>>& best) const {
    QList<qsizetype> placed;  // the path's expected and replaced phones, in order
    QList<PhoneWord> phones;  // and what they are
    for (qsizetype i = 0; i < path.size(); ++i)
        if (const PhoneWord phone = parsePhoneWord(path[i].word);
            path[i].last >= path[i].first && (phone.kind == kExpected || phone.kind == kReplaced)) {
            placed.append(i);
            phones.append(phone);
        }
    QList<Segment> taken;
    for (const Pronunciation& pronunciation : word) {
        if (!saysPronunciation(phones, pronunciation)) continue;
        for (qsizetype k = 0; k < placed.size(); ++k) {
            Segment& segment = path[placed[k]];
            const PhoneWord& phone = phones[k];
            if (phone.kind != kReplaced || &classOf(phone.phone) == &kVowels) continue;
            const int expected = _senonePhones.indexOf(pronunciation[k]),
                      heard = _senonePhones.indexOf(phone.phone);
            if (expected < 0 || heard < 0) continue;
            long long ahead = 0;  // the expected phone's best unit over the heard one's, frame by frame
            for (int f = std::max(segment.first, 0); f <= segment.last && f < best.size(); ++f)
                ahead += best[f][expected] - best[f][heard];
            if (ahead <= 0) continue;
            taken.append(segment);
            segment.word = phoneWord(kExpected, phone.alternative, phone.position, pronunciation[k]);
        }
        break;
    }
    return taken;
}

int PronunciationScorer::learnersVowels(const QList<Segment>& segments,
                                        const QList<QList<QList<Pronunciation>>>& alternatives) {
    QList<PhoneWord> phones;  // the path's expected and replaced phones, in order
    for (const Segment& segment : segments)
        if (const PhoneWord phone = parsePhoneWord(segment.word);
            segment.last >= segment.first && (phone.kind == kExpected || phone.kind == kReplaced))
            phones.append(phone);
    // Those of one word (first..last), matched against its pronunciations of as many phones.
    const auto inWord = [&](qsizetype first, qsizetype last) {
        const PhoneWord& word = phones[first];
        if (word.alternative < 0 || word.alternative >= alternatives.size() || word.position < 0 ||
            word.position >= alternatives[word.alternative].size())
            return 0;
        for (const Pronunciation& pronunciation : alternatives[word.alternative][word.position]) {
            if (!saysPronunciation(std::span(phones).subspan(size_t(first), size_t(last - first)),
                                   pronunciation))
                continue;
            int count = 0;
            for (qsizetype k = 0; k < pronunciation.size(); ++k)
                if (phones[first + k].kind == kReplaced && &classOf(pronunciation[k]) == &kVowels &&
                    rivalsOf(pronunciation[k]).contains(phones[first + k].phone))
                    ++count;
            return count;
        }
        return 0;
    };
    int count = 0;
    for (qsizetype first = 0, last = 0; first < phones.size(); first = last) {
        while (last < phones.size() && phones[last].alternative == phones[first].alternative &&
               phones[last].position == phones[first].position)
            ++last;
        count += inWord(first, last);
    }
    return count;
}

QList<PronunciationScorer::Segment> PronunciationScorer::alignChoice(
    const QList<QList<QList<Pronunciation>>>& alternatives, const PcmAudio& audio, const QList<bool>& heard,
    int* pathScore) {
    const int margin = int(SpeechActivity::kMarginMs / kFrameMs);
    const int pause = odds(cmd_ln_float32_r(ps_get_config(_decoder), "-silprob")) >> kScoreShift;
    const bool sentences =
        std::any_of(alternatives.begin(), alternatives.end(),
                    [](const QList<QList<Pronunciation>>& words) { return words.size() > 1; });
    // The frames of the segment where the loop heard a phone; outsideMargin: none of the quiet the
    // recording was cut with.
    const auto heardIn = [&](const Segment& segment, bool outsideMargin) {
        int frames = 0;
        for (int f = std::max(segment.first, 0); f <= segment.last && f < heard.size(); ++f)
            if (heard[f] && (!outsideMargin || (f >= margin && f < heard.size() - margin))) ++frames;
        return frames;
    };
    const int replaced = odds(kReplacedPhoneProbability) >> kScoreShift;
    const auto fit = [&](const QList<Segment>& segments, int score) {
        QList<Segment> path;
        for (const Segment& segment : segments)
            if (segment.last >= segment.first) path.append(segment);
        QList<qsizetype> phones;  // the indices of the path's phones: expected, replaced or garbage
        for (qsizetype i = 0; i < path.size(); ++i)
            if (parsePhoneWord(path[i].word).kind != 0) phones.append(i);
        double fitted = score;
        if (sentences) fitted -= replaced * learnersVowels(path, alternatives);  // a learner's vowels: free
        for (qsizetype i = 0; i < path.size(); ++i) {
            const Segment& segment = path[i];
            const PhoneWord phone = parsePhoneWord(segment.word);
            if (phone.kind == kExpected && segment.last - segment.first + 1 <= kFewestPhoneFrames) {
                const auto silenceAt = [&](qsizetype j) {
                    return j >= 0 && j < path.size() && isSilence(path[j].word);
                };
                const bool bySilence = silenceAt(i - 1) || silenceAt(i + 1);
                const bool stop = &classOf(phone.phone) == &kStops;
                // A stop beside silence leaves its closure to it.
                bool squeezed = !bySilence || !stop;
                if (sentences && bySilence) {
                    // Among sentences, the quiet at either end of the speech takes a stop's closure
                    // only where the loop heard no phone in it; and a phone beside silence over which
                    // the loop heard nothing lies in the quiet (see kChoiceSqueezedCost).
                    const auto quiet = [&](qsizetype j) {
                        return silenceAt(j) &&
                               ((j > phones.front() && j < phones.back()) || heardIn(path[j], true) == 0);
                    };
                    squeezed = heardIn(segment, false) > 0 && !(stop && (quiet(i - 1) || quiet(i + 1)));
                }
                if (squeezed) fitted -= kChoiceSqueezedCost;
            }
            if (phone.kind == kExpected || phone.kind == kReplaced || phone.kind == kAspiration) continue;
            if (phone.kind == 0 && !phones.isEmpty() && i > phones.front() && i < phones.back()) {
                const auto after = std::upper_bound(phones.begin(), phones.end(), i);
                if (parsePhoneWord(path[*(after - 1)].word).position !=
                    parsePhoneWord(path[*after].word).position) {
                    fitted -= pause;  // a pause between two words: its price back, nothing unexplained
                    continue;
                }
            }
            for (int f = std::max(segment.first, 0); f <= segment.last && f < heard.size(); ++f)
                if (phone.kind == kGarbage || (heard[f] && f >= margin && f < heard.size() - margin))
                    fitted -= kChoiceUnexplainedCost;
        }
        return fitted;
    };
    // The best path of one grammar of all the alternatives, and each other alternative's own.
    int score = 0;
    QList<Segment> best = search(alignmentGrammar(alternatives, false, !sentences), audio, &score);
    if (best.isEmpty()) return best;
    if (pathScore) *pathScore = score;
    double bestFit = fit(best, score);
    int read = -1;
    for (const Segment& segment : best)
        if (const PhoneWord phone = parsePhoneWord(segment.word); phone.kind != 0) {
            read = phone.alternative;
            break;
        }
    // Each other alternative alone, with narrower beams (kChoiceBeam).
    cmd_ln_t* config = ps_get_config(_decoder);
    const double beam = cmd_ln_float64_r(config, "-beam"), wordBeam = cmd_ln_float64_r(config, "-wbeam");
    setBeams(kChoiceBeam, kChoiceWordBeam);
    for (qsizetype a = 0; a < alternatives.size(); ++a) {
        if (a == read) continue;
        QList<QList<QList<Pronunciation>>> alone(alternatives.size());
        alone[a] = alternatives[a];
        int aloneScore = 0;
        const QList<Segment> path = search(alignmentGrammar(alone, false, !sentences), audio, &aloneScore);
        if (path.isEmpty()) continue;
        if (const double f = fit(path, aloneScore); f > bestFit) {
            bestFit = f;
            best = path;
            if (pathScore) *pathScore = aloneScore;
        }
    }
    setBeams(beam, wordBeam);
    return best;
}

void PronunciationScorer::setBeams(double beam, double wordBeam) {
    cmd_ln_t* config = ps_get_config(_decoder);
    cmd_ln_set_float_r(config, "-beam", beam);
    cmd_ln_set_float_r(config, "-pbeam", beam);
    cmd_ln_set_float_r(config, "-wbeam", wordBeam);
}

QList<PronunciationScorer::Segment> PronunciationScorer::search(fsg_model_s* fsg, const PcmAudio& audio,
                                                                int* pathScore, const QByteArray& window) {
    // The search replaced here is never the active one: the loop ran last.
    ps_set_search(_decoder, kLoop);
    const bool set = ps_set_fsg(_decoder, kAlignment, fsg) == 0;
    fsg_model_free(fsg);
    if (!set) return {};
    const QList<Segment> segments = _senones.isEmpty() ? decode(_decoder, kAlignment, audio, pathScore)
                                                       : decodeSenones(kAlignment, pathScore, window);
    ps_set_search(_decoder, kLoop);
    ps_unset_search(_decoder, kAlignment);
    return segments;
}

QList<double> PronunciationScorer::perFrame(const QList<Segment>& segments, int frames) {
    QList<double> scores(frames, 0.0);
    for (const Segment& segment : segments) {
        const int length = segment.last - segment.first + 1;
        for (int f = std::max(segment.first, 0); length > 0 && f <= segment.last && f < frames; ++f)
            scores[f] = double(segment.acoustic) / length;
    }
    return scores;
}

double PronunciationScorer::over(const QList<double>& perFrame, const Segment& segment) {
    double sum = 0.0;
    for (int f = std::max(segment.first, 0); f <= segment.last && f < perFrame.size(); ++f)
        sum += perFrame[f];
    return sum;
}

void PronunciationScorer::measureRivalry(Score& score, const QList<QList<Segment>>& placed,
                                         const SenoneFrames& frames, const PcmAudio& audio) {
    // The placed phones in their order, each free to be any phone of its class at no cost.
    QList<ChainStep> steps;
    for (qsizetype i = 0; i < score.phones.size(); ++i)
        for (const Phone& phone : score.phones[i])
            steps.append({int(i), QList<QByteArray>{phone.name} + rivalsOf(phone.name)});
    const QList<Segment> chain = search(chainGrammar(score.alternative, steps), audio);
    if (std::none_of(chain.begin(), chain.end(),
                     [](const Segment& s) { return parsePhoneWord(s.word).kind == kReplaced; }))
        return;
    const QList<double> rival = perFrame(chain, _loopFrames);
    for (qsizetype i = 0; i < placed.size(); ++i)
        for (qsizetype k = 0; k < placed[i].size(); ++k) {
            Phone& phone = score.phones[i][k];
            phone.rivalry = double(placed[i][k].acoustic) - over(rival, placed[i][k]);
            // A fronted unit's vowel: also by its own frames alone, against its rivals there.
            if (k == 0 || !frontedAfter(score.phones[i][k - 1].name, phone.name) || frames.frames() <= 0)
                continue;
            const QByteArray window = frames.window(placed[i][k].first, placed[i][k].last);
            const auto alone = [&](const QList<QByteArray>& phones) {
                return chainGrammar(score.alternative, {ChainStep{int(i), phones}});
            };
            int own = 0, rivals = 0;
            if (!search(alone({phone.name}), audio, &own, window).isEmpty() &&
                !search(alone(QList<QByteArray>{phone.name} + rivalsOf(phone.name)), audio, &rivals, window)
                     .isEmpty())
                phone.rivalry = std::max(phone.rivalry, double(own - rivals));
        }
}

void PronunciationScorer::measureCompetition(Score& score, const QList<QList<Segment>>& placed,
                                             const QList<Segment>& heard, const SenoneFrames& frames,
                                             const PcmAudio& audio) {
    if (frames.frames() <= 0) return;
    struct Placed {
        int word;
        Phone* phone;
        Segment segment;
    };
    QList<Placed> chain;
    for (qsizetype i = 0; i < placed.size(); ++i)
        for (qsizetype k = 0; k < placed[i].size(); ++k)
            chain.append({int(i), &score.phones[i][k], placed[i][k]});
    // The placed phones from..to in order; `free` among them any other phone of its class, or none.
    const auto grammar = [&](qsizetype from, qsizetype to, qsizetype free) {
        QList<ChainStep> steps;
        for (qsizetype p = from; p <= to; ++p) {
            const QByteArray& name = chain[p].phone->name;
            ChainStep& step = steps.emplaceBack(ChainStep{chain[p].word, {}});
            if (p == free)
                step.phones = rivalsOf(name);
            else
                step.phones = {name};
        }
        return chainGrammar(score.alternative, steps);
    };
    for (qsizetype p = 0; p < chain.size(); ++p) {
        Phone& phone = *chain[p].phone;
        // A replaced phone scores its class's credit whatever its competition.
        if (phone.replaced || phone.frames <= 0) continue;
        const qsizetype from = std::max<qsizetype>(0, p - kCompetitionNeighbours),
                        to = std::min<qsizetype>(chain.size() - 1, p + kCompetitionNeighbours);
        // A fronted unit's vowel (kFrontingConsonants): at its best of that and without the consonant
        // before it, which gives it the back unit.
        const bool fronted =
            p > 0 && chain[p - 1].word == chain[p].word && frontedAfter(chain[p - 1].phone->name, phone.name);
        for (const qsizetype first : fronted ? QList<qsizetype>{from, p} : QList<qsizetype>{from}) {
            const QByteArray window = frames.window(chain[first].segment.first, chain[to].segment.last);
            int fixed = 0, rival = 0;
            if (!search(grammar(first, to, -1), audio, &fixed, window).isEmpty() &&
                !search(grammar(first, to, p), audio, &rival, window).isEmpty())
                phone.competition = std::isnan(phone.competition)
                                        ? double(fixed - rival)
                                        : std::max(phone.competition, double(fixed - rival));
        }
        // The free loop heard the phone itself there: no rival was said (see kCompetitionNeighbours).
        if (phone.competition < 0.0) {
            const Segment& at = chain[p].segment;
            int same = 0;
            for (const Segment& segment : heard)
                if (loopPhone(segment.word) == phone.name)
                    same +=
                        std::max(0, std::min(segment.last, at.last) - std::max(segment.first, at.first) + 1);
            if (2 * same >= at.last - at.first + 1) phone.competition = 0.0;
        }
    }
}

double PronunciationScorer::consonantsAgainstNone(const Score& score,
                                                  const QList<QList<Segment>>& placedSegments,
                                                  const SenoneFrames& frames, const PcmAudio& audio,
                                                  bool breath) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const auto consonant = [](const Phone& phone) { return &classOf(phone.name) != &kVowels; };
    int consonantFrames = 0;
    for (const QList<Phone>& word : score.phones)
        for (const Phone& phone : word)
            if (consonant(phone)) consonantFrames += phone.frames;
    if (consonantFrames == 0) return none;
    // The placed phones in order, each consonant skippable where asked; a consonant taken back as the
    // phone the alignment placed.
    QList<ChainStep> steps;
    qsizetype fronted = 0;  // the step of the first vowel of the model's fronted unit (none: 0)
    int split = 0;          // its first frame
    for (qsizetype i = 0; i < score.phones.size(); ++i)
        for (qsizetype k = 0; k < score.phones[i].size(); ++k) {
            const Phone& phone = score.phones[i][k];
            if (fronted == 0 && k > 0 && i < placedSegments.size() && k < placedSegments[i].size() &&
                frontedAfter(score.phones[i][k - 1].name, phone.name)) {
                fronted = steps.size();
                split = placedSegments[i][k].first;
            }
            const QByteArray placedAs = phone.placedAs.isEmpty() ? phone.name : phone.placedAs;
            steps.append({int(i),
                          {placedAs},
                          consonant(phone),
                          breath && k + 1 < score.phones[i].size() &&
                              breathBefore(placedAs, score.phones[i][k + 1].name)});
        }
    const auto chain = [&](qsizetype from, qsizetype to, bool skippable) {
        QList<ChainStep> part = steps.mid(from, to - from);
        for (ChainStep& step : part) step.skippable = skippable && step.skippable;
        return chainGrammar(score.alternative, part);
    };
    int placed = 0, without = 0;
    if (search(chain(0, steps.size(), false), audio, &placed).isEmpty() ||
        search(chain(0, steps.size(), true), audio, &without).isEmpty())
        return none;
    // A fronted unit's vowel after its consonant (kFrontingConsonants): the placed phones also in two
    // searches, up to the vowel and from it, which gives the vowel the back unit; their best.
    int first = 0, second = 0;
    if (fronted > 0 && split > 0 && frames.frames() > 0 &&
        !search(chain(0, fronted, false), audio, &first, frames.window(0, split - 1)).isEmpty() &&
        !search(chain(fronted, steps.size(), false), audio, &second,
                frames.window(split, frames.frames() - 1))
             .isEmpty())
        placed = std::max(placed, first + second);
    return double(placed - without) / consonantFrames;
}

bool PronunciationScorer::consonantHeardAtItsPlace(const QList<Phone>& phones, const QList<Segment>& placed,
                                                   const QList<Segment>& heard, int frames, Hearing how) {
    const int margin = int(SpeechActivity::kMarginMs / kFrameMs);
    int consonants = 0, found = 0;
    for (qsizetype k = 0; k < phones.size() && k < placed.size(); ++k) {
        const int place = placeOf(phones[k].name);
        if (place < 0) continue;
        ++consonants;
        if (phones[k].replaced) continue;
        const PhoneClass& kind = classOf(phones[k].name);
        const bool stop = &kind == &kStops;
        // What lies between it and the word's phones beside it (a pause) is its own too.
        const int first = k > 0 ? placed[k - 1].last + 1 : placed[k].first;
        const int last = k + 1 < placed.size() ? placed[k + 1].first - 1 : placed[k].last;
        for (const Segment& segment : heard) {
            const QByteArray phone = loopPhone(segment.word);
            if (phone.isEmpty()) continue;
            const int middle = (segment.first + segment.last) / 2;
            // A stop is heard as a stop or a fricative of its place, or a lip stop as W.
            const bool sonorant = (&classOf(phone) == &kNasals && !how.manner) ||
                                  (&classOf(phone) == &kLiquids && phone != "W");
            const bool breath = how.every && aspirated(phones[k].name) && &classOf(phone) == &kFricatives;
            const bool ofItsKind = how.manner && &classOf(phone) == &kind;
            if ((breath || ofItsKind || (placeOf(phone) == place && !(stop && sonorant))) &&
                segment.first <= last + kPlaceSlackFrames && segment.last >= first - kPlaceSlackFrames &&
                (how.quiet ? segment.last >= margin && segment.first < frames - margin
                           : middle >= margin && middle < frames - margin)) {
                ++found;
                break;
            }
        }
        if (!how.every && found > 0) return true;
    }
    return how.every && consonants > 0 && found == consonants;
}

bool PronunciationScorer::vowelAlone(const QList<Phone>& phones, const QList<Segment>& placed,
                                     const QList<Segment>& heard, const QList<Pronunciation>& word,
                                     int frames, bool quiet) {
    if (placed.isEmpty()) return false;
    bool consonantPlaced = false, consonantReplaced = false;
    for (const Phone& phone : phones)
        if (&classOf(phone.name) != &kVowels) {
            consonantReplaced = consonantReplaced || phone.replaced;
            consonantPlaced = consonantPlaced || (!phone.replaced && phone.frames > kFewestPhoneFrames);
        }
    const int margin = int(SpeechActivity::kMarginMs / kFrameMs);
    const int first = placed.front().first, last = placed.back().last;
    for (const Segment& segment : heard) {
        const QByteArray phone = loopPhone(segment.word);
        const int middle = (segment.first + segment.last) / 2;
        if (phone.isEmpty() || &classOf(phone) == &kVowels || middle < margin || middle >= frames - margin ||
            segment.first > last + kPlaceSlackFrames || segment.last < first - kPlaceSlackFrames)
            continue;
        for (const Pronunciation& pronunciation : word)
            consonantPlaced = consonantPlaced || pronunciation.contains(phone);
    }
    return consonantReplaced && !consonantPlaced &&
           !consonantHeardAtItsPlace(phones, placed, heard, frames, {.quiet = quiet});
}

bool PronunciationScorer::endingStopUnheard(const QList<Phone>& phones, const QList<Segment>& placed,
                                            const QList<double>& levels) {
    if (phones.size() < 2 || placed.size() != phones.size() || &classOf(phones.back().name) != &kStops ||
        &classOf(phones[phones.size() - 2].name) != &kVowels || !quietRoom(levels))
        return false;
    const double floor = frame_levels::floorDb(levels);
    // After the speech, in the quiet the recording was cut with, only a release rising out of what
    // sounds before it is the stop's: the rest is the vowel's echo, falling.
    const int speechEnd = int(levels.size()) - int(SpeechActivity::kMarginMs / kFrameMs);
    int sounding = 0;
    bool released = false;
    double lowest = std::numeric_limits<double>::infinity();
    for (int f = std::max(placed.back().first, 0); f <= placed.back().last && f < levels.size(); ++f) {
        released = released || levels[f] >= lowest + kReleaseRiseDb;
        lowest = std::min(lowest, levels[f]);
        if (levels[f] >= floor + kStopSoundOverFloorDb && (f < speechEnd || released)) ++sounding;
    }
    return sounding < kLeastStopSoundFrames;
}

double PronunciationScorer::classMargin(const QByteArray& phone, const Segment& segment,
                                        const QList<QList<int>>& best) const {
    const int self = _senonePhones.indexOf(phone);
    if (self < 0) return std::numeric_limits<double>::quiet_NaN();
    QList<int> rivals;
    for (const QByteArray& other : rivalsOf(phone))
        if (const int r = _senonePhones.indexOf(other); r >= 0 && r != self) rivals.append(r);
    double sum = 0.0;
    int frames = 0;
    for (int f = std::max(segment.first, 0); f <= segment.last && f < best.size(); ++f, ++frames) {
        int rival = best[f][self];
        for (int r : rivals) rival = std::max(rival, best[f][r]);
        sum += best[f][self] - rival;
    }
    return frames > 0 ? sum / frames : std::numeric_limits<double>::quiet_NaN();
}

const QSet<QByteArray>& PronunciationScorer::commonWords() {
    if (!_commonWords) {
        // Once: the words added to the dictionary later, an answer's unknown ones, are not common.
        _commonWords.emplace();
        if (!_languageModel.isEmpty() && QFileInfo(_languageModel).isFile())
            for (const QByteArray& word : likeliestWords(_languageModel)) {
                if (_commonWords->size() == kCommonWords) break;
                if (!dictionaryPronunciations(word).isEmpty()) _commonWords->insert(word);
            }
    }
    return *_commonWords;
}

QList<QByteArray> PronunciationScorer::spokenWords(const QList<Pronunciation>& word) {
    QList<QByteArray> spellings;
    for (const Pronunciation& phones : word) {
        qsizetype variants = 1;
        for (const QByteArray& phone : phones)
            if (&classOf(phone) == &kVowels) variants *= 1 + rivalsOf(phone).size();
        QList<Pronunciation> all{phones};
        for (qsizetype k = 0; k < phones.size(); ++k) {
            if (&classOf(phones[k]) != &kVowels) continue;
            const QList<Pronunciation> from = variants <= kMostVariants ? all : QList<Pronunciation>{phones};
            for (const Pronunciation& p : from)
                for (const QByteArray& other : rivalsOf(phones[k])) {
                    Pronunciation changed = p;
                    changed[k] = other;
                    all.append(changed);
                }
        }
        for (const Pronunciation& p : all)
            if (const QByteArray spelling = p.join(' '); !spellings.contains(spelling))
                spellings.append(spelling);
    }
    QList<QByteArray> names, missing;
    for (const QByteArray& spelling : spellings) {
        if (!_spokenWords.contains(spelling)) {
            _spokenWords.insert(spelling, "_w_" + QByteArray::number(_spokenSpellings.size()));
            _spokenSpellings.append(spelling);
            missing.append(spelling);
        }
        names.append(_spokenWords.value(spelling));
    }
    // The searches learn of the new words with the last one.
    for (qsizetype i = 0; i < missing.size(); ++i)
        if (ps_add_word(_decoder, _spokenWords.value(missing[i]).constData(), missing[i].constData(),
                        i + 1 == missing.size()) < 0) {
            for (qsizetype j = i; j < missing.size(); ++j) _spokenWords.remove(missing[j]);
            return {};
        }
    return names;
}

void PronunciationScorer::readInPlace(Score& score, const QList<QList<Pronunciation>>& expected,
                                      const QStringList& said, const PcmAudio& audio, bool evenShort) {
    const int n = int(expected.size());
    QList<QList<QByteArray>> own(n);  // each expected word's dictionary words
    QSet<QByteArray> counted;         // those of the words of two or more phones
    int words = 0;                    // of them
    for (int i = 0; i < n; ++i) {
        if (expected[i].isEmpty()) continue;
        own[i] = spokenWords(expected[i]);
        if (own[i].isEmpty()) return;
        if (expected[i].front().size() < 2) continue;
        ++words;
        for (const QByteArray& word : own[i]) counted.insert(word);
    }
    if (words == 0 || (words < kLeastWordsInPlace && !evenShort) || commonWords().isEmpty()) return;
    if (_commonSpellings.isEmpty())
        for (const QByteArray& word : commonWords()) {
            bool isShort = true;
            for (const Pronunciation& p : dictionaryPronunciations(word)) {
                _commonSpellings[word].insert(p.join(' '));
                isShort = isShort && p.size() <= kMostPhonesInPlace;
            }
            if (isShort) _shortCommonWords.insert(word);
        }
    cmd_ln_t* config = ps_get_config(_decoder);
    const int32 common = odds(kCommonWordInPlaceProbability), skip = odds(kSkipProbability);
    const auto grammar = [&] {
        fsg_model_t* fsg =
            fsg_model_init(kAlignment, ps_get_logmath(_decoder), cmd_ln_float32_r(config, "-lw"), n + 1);
        fsg->start_state = 0;
        fsg->final_state = n;
        for (int i = 0; i < n; ++i) {
            QSet<QByteArray> spellings;
            for (const QByteArray& word : own[i]) {
                fsg_model_trans_add(fsg, i, i + 1, 0, fsg_model_word_add(fsg, word.constData()));
                spellings.insert(_spokenSpellings[word.mid(3).toInt()]);
            }
            // A common word that sounds as the expected one is that word.
            for (const QByteArray& word : _shortCommonWords)
                if (!_commonSpellings.value(word).intersects(spellings))
                    fsg_model_trans_add(fsg, i, i + 1, common, fsg_model_word_add(fsg, word.constData()));
        }
        // Skips, as many words in a row as there are, each at its price; never every word.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (j - i < n) fsg_model_null_trans_add(fsg, i, j, skip * (j - i));
        for (int state = 0; state <= n; ++state) {
            fsg_model_add_silence(fsg, "<sil>", state, cmd_ln_float32_r(config, "-silprob"));
            fsg_model_add_silence(fsg, "[NOISE]", state, cmd_ln_float32_r(config, "-fillprob"));
        }
        return fsg;
    };
    const auto read = [&](double beam, double wordBeam) {
        setBeams(beam, wordBeam);
        const QList<Segment> path = search(grammar(), audio);
        setBeams(kBeam, kWordBeam);
        QStringList heard;
        int shared = 0;
        for (const Segment& segment : path) {
            if (segment.word.isEmpty() || segment.word.startsWith('<') || segment.word.startsWith('['))
                continue;
            QString word = QString::fromUtf8(segment.word);
            for (int i = 0; i < n; ++i)
                if (own[i].contains(segment.word)) word = normalised(said[i]);
            heard.append(word);
            if (counted.contains(segment.word)) ++shared;
        }
        score.freeReading = heard.join(u' ');
        score.freeWordsShared = path.isEmpty() ? -1 : shared;
    };
    read(kFreeBeam, kFreeWordBeam);
    if (score.freeWordsShared <= 0) read(kInPlaceBeam, kInPlaceWordBeam);
}

void PronunciationScorer::readFreely(Score& score, const QList<Segment>& path, int pathScore,
                                     const QList<QList<Segment>>& placed,
                                     const QList<QList<Pronunciation>>& expected, const QStringList& said,
                                     const PcmAudio& audio) {
    if (_loopFrames <= 0 || commonWords().isEmpty()) return;
    QSet<QByteArray> words = commonWords();
    fsg_model_t* fsg = fsg_model_init(kAlignment, ps_get_logmath(_decoder),
                                      cmd_ln_float32_r(ps_get_config(_decoder), "-lw"), 2);
    fsg->start_state = 0;
    fsg->final_state = 1;
    for (const QString& word : said)
        if (const QByteArray entry = normalised(word).toUtf8(); !dictionaryPronunciations(entry).isEmpty())
            words.insert(entry);
    for (const QByteArray& word : words) {
        const int wid = fsg_model_word_add(fsg, word.constData());
        fsg_model_trans_add(fsg, 0, 0, 0, wid);
        fsg_model_trans_add(fsg, 0, 1, 0, wid);
    }
    cmd_ln_t* config = ps_get_config(_decoder);
    fsg_model_add_silence(fsg, "<sil>", 0, cmd_ln_float32_r(config, "-silprob"));
    fsg_model_add_silence(fsg, "[NOISE]", 0, cmd_ln_float32_r(config, "-fillprob"));
    int freeScore = 0;
    setBeams(kFreeBeam, kFreeWordBeam);
    const QList<Segment> read = search(fsg, audio, &freeScore);
    setBeams(kBeam, kWordBeam);
    if (read.isEmpty()) return;
    QStringList heard;
    QList<bool> shared(expected.size(), false);
    for (const Segment& segment : read) {
        // "<sil>", "[NOISE]"; a further pronunciation is "word(2)".
        if (segment.word.isEmpty() || segment.word.startsWith('<') || segment.word.startsWith('[')) continue;
        const qsizetype variant = segment.word.indexOf('(');
        const QByteArray word = variant > 0 ? segment.word.left(variant) : segment.word;
        heard.append(QString::fromUtf8(word));
        const QList<Pronunciation> spoken = dictionaryPronunciations(word);
        for (qsizetype i = 0; i < expected.size(); ++i)
            for (const Pronunciation& p : spoken) shared[i] = shared[i] || expected[i].contains(p);
    }
    score.freeReading = heard.join(u' ');
    score.freeWordsShared = int(std::count(shared.begin(), shared.end(), true));
    score.againstFreeReading = double(pathScore - freeScore) / _loopFrames;
    const QList<double> along = perFrame(path, _loopFrames), free = perFrame(read, _loopFrames);
    double against = 0.0;
    int frames = 0;
    for (const QList<Segment>& word : placed)
        for (const Segment& segment : word)
            for (int f = std::max(segment.first, 0); f <= segment.last && f < along.size(); ++f, ++frames)
                against += along[f] - free[f];
    if (frames > 0) score.againstFreeReadingPlaced = against / frames;
}

std::optional<PronunciationScorer::Score> PronunciationScorer::score(const QList<QStringList>& alternatives,
                                                                     const PcmAudio& recording) {
    if (!_decoder || recording.sampleRate != 16000 || recording.channels != 1 || alternatives.isEmpty())
        return std::nullopt;
    const PcmAudio audio = withNoiseFloor(recording);

    QList<QList<QList<Pronunciation>>> expected;
    QList<int> counts;
    bool known = false;
    for (const QStringList& alternative : alternatives) {
        QList<QList<Pronunciation>>& words = expected.emplace_back();
        for (const QString& word : alternative) {
            words.append(pronunciations(word));
            known = known || !words.back().isEmpty();
        }
        counts.append(int(words.size()));
    }
    if (!known) {
        log(QStringLiteral("speech: no expected word has a pronunciation"));
        return std::nullopt;
    }
    if (!addWords(int(alternatives.size()), counts)) return std::nullopt;

    // The free loop's acoustic score per frame, each phone's spread evenly over its frames.
    int loopScore = 0;
    double warp = 1.0;
    const QList<Segment> heard = decodeLoop(audio, &loopScore, &warp);
    const QList<double> loop = perFrame(heard, _loopFrames);
    QList<bool> phoneHeard(loop.size(), false);  // the loop heard a phone there, not silence or noise
    for (const Segment& segment : heard)
        if (segment.word.startsWith("_l_"))
            for (int f = std::max(segment.first, 0); f <= segment.last && f < loop.size(); ++f)
                phoneHeard[f] = true;
    const int heardFrames = int(std::count(phoneHeard.begin(), phoneHeard.end(), true));

    const SenoneFrames senones = SenoneFrames::read(_senones, _senonePhones.senones());
    const QList<QList<int>> senoneBest = senones.bestPerPhone(_senonePhones);
    int pathScore = 0;
    const bool choice = alternatives.size() > 1;
    const auto align = [&] {
        return choice ? alignChoice(expected, audio, phoneHeard, &pathScore)
                      : search(alignmentGrammar(expected), audio, &pathScore);
    };
    QList<Segment> path = align();
    if (path.isEmpty()) {
        // Speech tight against the recording's ends can leave every path to the grammar's end
        // pruned; wider beams find one, at twice the time, so only then.
        setBeams(kWideBeam, kWideWordBeam);
        path = align();
        setBeams(kBeam, kWordBeam);
    }
    if (!choice && alternatives.front().size() == 1 && !path.isEmpty()) {
        // Silence inside a one-word answer over frames where the free loop heard the very consonant
        // placed before it: that consonant went to the quiet the recording was cut with (the first
        // frames, which fit a stop's closure), silence took its real burst, and the consonants'
        // measure then refused the word. The word is aligned again with silence only between words.
        // Caribbean and RP "two" (the bench's 54 readings of it) was aligned so, T in frames 0-2 and
        // silence over the T the loop heard, and refused 12 times (consonantsAgainstNone -39 to -118);
        // so 7. A lone "uh" for "dog" aligns the same way (D in frames 0-2, a pause, AO), but the loop
        // hears B, P or G there, never D: its 52 refusals of 54 stay. Aligning every one-word answer
        // without pauses inside the word instead refused "two" 5 times but let through 2 more "uh";
        // the search started at frame 3, 10 or 15 let the consonant take the first frames there again
        // or let through up to 13 more "uh". A voiceless stop's release is breath, which the loop
        // hears as a fricative: RP's "two" placed T so with the loop hearing DH or F under the
        // silence, and was refused 4 times; so aligned again, twice (the clean readings; one scores
        // 47, its T realigned as K), and no other reading of the full bench scored otherwise.
        bool misplaced = false;
        for (qsizetype k = 1; k + 1 < path.size() && !misplaced; ++k) {
            const PhoneWord before = parsePhoneWord(path[k - 1].word),
                            after = parsePhoneWord(path[k + 1].word);
            if (!isSilence(path[k].word) || before.kind != kExpected || after.kind == 0 ||
                before.position != after.position)
                continue;
            for (const Segment& segment : heard)
                misplaced =
                    misplaced ||
                    ((segment.word == loopWord(before.phone.constData()) ||
                      (aspirated(before.phone) && &classOf(loopPhone(segment.word)) == &kFricatives)) &&
                     segment.last >= path[k].first && segment.first <= path[k].last);
        }
        if (misplaced) {
            int joinedScore = 0;
            const QList<Segment> joined = search(alignmentGrammar(expected, true), audio, &joinedScore);
            if (!joined.isEmpty()) {
                path = joined;
                pathScore = joinedScore;
            }
        }
    }
    // A consonant of a one-word answer that the alignment placed as another of its class is the one
    // expected where, frame by frame, the expected phone's units fit its frames better than those of
    // the phone placed. The alignment's units depend on the phones around them, and the model's UW
    // after T, D, S, Z, N, CH, JH, SH and Y is the fronted American one ("two", "do", "new"): a back
    // "oo" (Caribbean and RP English, as a Chinese pupil says "two") fits it so badly that a said T
    // loses to a G or K before the vowel, whose UW is the back one. A Caribbean "two" (clean, 130
    // words a minute) fit its frames of T and UW worse by 1,073 than T with the UW that follows
    // silence, where T alone fit its burst best of the stops (its units 182 under the best, K 347, G
    // 464). The units compared are each phone's best in any context, as the class margin's. On the
    // scoring bench's one-word answers (every voice and condition: the correct "dog", "three", "two",
    // "blue", "book", "sun", "bird" and "mum", "cat" for "dog", "four" for "three", the one-phoneme
    // errors, every non-answer), the expected phone came out ahead by 14.5 to 22.9 a frame on the
    // three "two" aligned with K or G for T, and by 3.7 and 5.4 on two noisy "three" with L for R;
    // behind by 25.6 to 89.3 on the 34 consonants replaced in "cat" for "dog" and "four" for
    // "three", by 8.8 to 76.5 on the non-answers' but for two reversed "Good morning, teacher." for
    // "dog" (G for D, 4.4 and 8.8: still refused); the one-phoneme errors had no consonant replaced.
    // So, on the full bench (3,576 readings), those three "two" scored 92 (65 before), the two
    // "three" 82 and 83 (71), and no other reading scored otherwise. The consonants' measure
    // (consonantsAgainstNone) aligns such a consonant as the phone placed, for with T the same UW
    // makes a said T fit worse than none: RP's "two" in the engine tests' still room (130 words a
    // minute) came to -55.2 with T and was refused, -21.4 with the G placed; on the scoring bench's
    // one-word answers no reading scored otherwise.
    const QList<Segment> takenBack = !choice && alternatives.front().size() == 1 && !senoneBest.isEmpty()
                                         ? consonantsTakenBack(path, expected.front().front(), senoneBest)
                                         : QList<Segment>{};
    Score score;
    score.warp = warp;
    for (const Segment& segment : path) {
        const PhoneWord phone = parsePhoneWord(segment.word);
        if (phone.kind != 0) {
            score.alternative = std::clamp(phone.alternative, 0, int(alternatives.size()) - 1);
            break;
        }
    }
    const int words = int(alternatives[score.alternative].size());
    score.phones.resize(words);
    QList<QList<Segment>> placedSegments(words);  // of score.phones
    QList<bool> taken(words, false);              // by its phones or by garbage: not skipped
    // Frames of speech that no rightly sounding expected phone explains: garbage, noise, silence
    // where the loop heard phones, a pause inside a word, and phones that score 0. The quiet the
    // speech was cut with at either end is no speech, whatever the loop makes of it.
    const int margin = int(SpeechActivity::kMarginMs / kFrameMs);
    const auto inMargin = [&](int f) { return f < margin || f >= loop.size() - margin; };
    const QList<double> levels = levelsOf(recording);
    const bool quiet = quietRoom(levels);
    const bool oneWord = std::all_of(alternatives.begin(), alternatives.end(),
                                     [](const QStringList& alternative) { return alternative.size() == 1; });
    const std::vector<const char*> hesitation = hesitationPhones(expected);
    int speechFrames = 0, unexplainedFrames = 0, phoneFrames = 0;
    int replacedVowelFrames = 0;  // of a one-word answer, among the unexplained
    int farVowelFrames = 0;       // of a one-word choice, a vowel no learner says for the word's
    double goodnessSum = 0.0;
    int pauseFrames = 0, pauseHeard = 0;  // silence since the last expected phone
    int lastPosition = -1;                // that phone's word, while only silence followed it
    for (const Segment& segment : path) {
        const int frames = segment.last - segment.first + 1;
        if (frames <= 0) continue;
        const PhoneWord phone = parsePhoneWord(segment.word);
        if (phone.kind == kAspiration) {
            speechFrames += frames;  // explained, by the stop before it, and not measured as a phone
            continue;
        }
        const bool expectedPhone = (phone.kind == kExpected || phone.kind == kReplaced) &&
                                   phone.alternative == score.alternative && phone.position < words;
        if (phone.kind != 0 && phone.alternative == score.alternative && phone.position >= 0 &&
            phone.position < words)
            taken[phone.position] = true;
        if (!expectedPhone && isSilence(segment.word)) {
            for (int f = std::max(segment.first, 0); f <= segment.last && f < loop.size(); ++f) {
                ++pauseFrames;
                if (phoneHeard[f] && !inMargin(f)) ++pauseHeard;
            }
            continue;
        }
        // A word is read without a pause inside it.
        const int pause = expectedPhone && phone.position == lastPosition ? pauseFrames : pauseHeard;
        speechFrames += pause;
        unexplainedFrames += pause;
        pauseFrames = pauseHeard = 0;
        lastPosition = expectedPhone ? phone.position : -1;
        if (!expectedPhone) {
            const int counted =
                std::max(0, std::min(segment.last, int(loop.size()) - 1) - std::max(segment.first, 0) + 1);
            speechFrames += counted;
            unexplainedFrames += counted;
            continue;
        }
        const double goodness = (double(segment.acoustic) - over(loop, segment)) / frames;
        const Phone placed{.name = phone.phone,
                           .frames = frames,
                           .goodness = goodness,
                           .replaced = phone.kind == kReplaced,
                           .classMargin = classMargin(phone.phone, segment, senoneBest)};
        score.phones[phone.position].append(placed);
        placedSegments[phone.position].append(segment);
        speechFrames += frames;
        if (placed.replaced && choice) {
            const QList<QList<QByteArray>>& word = expected[score.alternative].front();
            if (oneWord && hesitationVowel(placed.name, hesitation, word))
                unexplainedFrames += frames;
            else if (oneWord && farVowel(placed.name, word))
                farVowelFrames += frames;  // counted below
            else
                unexplainedFrames += int(std::lround(kChoiceReplacedShare * frames));
        } else if (placed.replaced || phoneScore(placed.name, goodness) == 0.0) {
            unexplainedFrames += frames;
        }
        if (placed.replaced && !choice && words == 1 && &classOf(placed.name) == &kVowels)
            replacedVowelFrames += frames;
        goodnessSum += goodness * frames;
        phoneFrames += frames;
    }
    speechFrames += pauseHeard;
    unexplainedFrames += pauseHeard;
    for (const Segment& segment : takenBack)
        for (qsizetype i = 0; i < placedSegments.size(); ++i)
            for (qsizetype k = 0; k < placedSegments[i].size(); ++k)
                if (placedSegments[i][k].first == segment.first && placedSegments[i][k].last == segment.last)
                    score.phones[i][k].placedAs = parsePhoneWord(segment.word).phone;
    // Far more phones heard than the expected words have: a reading of something longer.
    int heardPhones = 0, expectedPhones = 0;
    for (const Segment& segment : heard)
        if (segment.word.startsWith("_l_") && !inMargin((segment.first + segment.last) / 2)) ++heardPhones;
    for (const QList<Pronunciation>& word : expected[score.alternative]) {
        qsizetype shortest = 0;
        for (const Pronunciation& p : word)
            shortest = shortest == 0 ? p.size() : std::min(shortest, p.size());
        expectedPhones += int(shortest);
    }
    // A one-word choice whose vowel was heard as one that no learner says for it is that word only
    // if each of its consonants was heard where it is made (see kPlaces).
    if (farVowelFrames > 0)
        unexplainedFrames += consonantHeardAtItsPlace(score.phones.front(), placedSegments.front(), heard,
                                                      int(loop.size()), {.quiet = quiet, .every = true})
                                 ? int(std::lround(kChoiceReplacedShare * farVowelFrames))
                                 : farVowelFrames;
    score.speechFrames = speechFrames;
    score.garbageShare = speechFrames > 0 ? double(unexplainedFrames) / speechFrames : 1.0;
    score.utteranceGoodness =
        phoneFrames > 0 ? goodnessSum / phoneFrames : -std::numeric_limits<double>::infinity();
    if (replacedVowelFrames > 0 &&
        consonantHeardAtItsPlace(score.phones.front(), placedSegments.front(), heard, int(loop.size()),
                                 {.quiet = quiet, .manner = !quiet}))
        score.garbageShare = double(unexplainedFrames - replacedVowelFrames) / speechFrames;
    score.refused = phoneFrames == 0 || score.garbageShare > kMostGarbageShare ||
                    heardPhones > kMostHeardPhonesPerExpected * expectedPhones + kMostHeardPhonesBeyond ||
                    score.utteranceGoodness < kLeastUtteranceGoodness;
    // The alternative that explains the recording best is the one read, when its score comes close
    // enough to the free loop's where that heard a phone.
    double against = 0.0;
    if (choice) {
        const auto grammarPart = [](const QList<Segment>& segments, int whole) {
            double acoustic = 0.0;
            for (const Segment& segment : segments) acoustic += segment.acoustic;
            return whole - acoustic;
        };
        against = grammarPart(path, pathScore) - grammarPart(heard, loopScore);
        const QList<double> along = perFrame(path, int(loop.size()));
        for (qsizetype f = 0; f < loop.size(); ++f)
            if (phoneHeard[f]) against += along[f] - loop[f];
    }
    const double againstLoop = against / std::max(heardFrames, 1);
    // Among sentences a learner's vowel is no sign against the alternative: its price back, if then
    // its words are heard where they stand (see kChoiceUnexplainedCost).
    const double learnersBack = choice && !oneWord ? -double(odds(kReplacedPhoneProbability) >> kScoreShift) *
                                                         learnersVowels(path, expected)
                                                   : 0.0;
    if (choice && againstLoop + learnersBack / std::max(heardFrames, 1) < kLeastChoiceAgainstLoop)
        score.refused = true;
    if (choice && !score.refused && againstLoop < kLeastChoiceAgainstLoop) {
        readInPlace(score, expected[score.alternative], alternatives[score.alternative], audio, true);
        if (score.freeWordsShared == 0) score.refused = true;
    }
    if (choice && oneWord && !score.refused &&
        vowelAlone(score.phones.front(), placedSegments.front(), heard, expected[score.alternative].front(),
                   int(loop.size()), quiet))
        score.refused = true;
    // In noise, a word a lone "uh" or "er" is all but the consonants of is held to its consonants
    // instead of the hesitation search (see kPlaces).
    const bool heldToConsonants =
        oneWord && !choice && !quiet && hesitationWithConsonants(expected[score.alternative].front());
    if (!score.refused && oneWord) {
        // The same against hesitation sounds alone, with the skips given back: a word left out is no
        // sign that nothing was read.
        int hesitationScore = 0;
        if (!search(phoneLoop(_decoder, kAlignment, hesitationPhones(expected, !choice)), audio,
                    &hesitationScore)
                 .isEmpty()) {
            const int skipped = words - int(std::count(taken.begin(), taken.end(), true));
            score.againstHesitation =
                double(pathScore - skipped * skipScore() - hesitationScore) / std::max(_loopFrames, 1);
            if (score.againstHesitation <
                    (choice ? kLeastChoiceAgainstHesitation : kLeastAgainstHesitation) &&
                !heldToConsonants)
                score.refused = true;
        }
    }
    if (!score.refused && oneWord) {
        score.consonantsAgainstNone = consonantsAgainstNone(score, placedSegments, senones, audio, choice);
        if (score.consonantsAgainstNone < kLeastConsonantsAgainstNone ||
            (score.consonantsAgainstNone < kLeastConsonantsNearHesitation &&
             score.againstHesitation < kNearHesitation))
            score.refused = true;
    }
    if (!score.refused && oneWord &&
        endingStopUnheard(score.phones.front(), placedSegments.front(), levels)) {
        score.refused = true;
        log(QStringLiteral("speech: no stop heard at the end of the word"));
    }
    if (!score.refused && heldToConsonants &&
        !consonantHeardAtItsPlace(score.phones.front(), placedSegments.front(), heard, int(loop.size()),
                                  {.manner = true})) {
        score.refused = true;
        log(QStringLiteral("speech: only a hesitation's vowel heard, in noise"));
    }
    if (!score.refused && oneWord) {
        readFreely(score, path, pathScore, placedSegments, expected[score.alternative],
                   alternatives[score.alternative], audio);
        if (score.freeWordsShared == 0 && score.againstFreeReading < kLeastAgainstFreeReading &&
            score.againstFreeReadingPlaced < kLeastAgainstFreeReadingPlaced) {
            score.refused = true;
            log(QStringLiteral("speech: heard as \"%1\" (against it %2, over the answer %3)")
                    .arg(score.freeReading)
                    .arg(score.againstFreeReading, 0, 'f', 1)
                    .arg(score.againstFreeReadingPlaced, 0, 'f', 1));
        }
    }

    if (!score.refused && !choice && words > 1) {
        readInPlace(score, expected[score.alternative], alternatives[score.alternative], audio);
        if (score.freeWordsShared == 0) {
            score.refused = true;
            log(QStringLiteral("speech: no expected word heard in its place (heard as \"%1\")")
                    .arg(score.freeReading));
        }
    }
    if (!score.refused) {
        measureRivalry(score, placedSegments, senones, audio);
        measureCompetition(score, placedSegments, heard, senones, audio);
    }

    // Words without a pronunciation are left out of the total: they take the mean of the others.
    double sum = 0.0;
    int scored = 0;
    for (int i = 0; i < words; ++i) {
        score.goodness.append(wordGoodness(score.phones[i]));
        const bool placed = !std::isnan(score.goodness.back());
        score.wordScores.append(score.refused || !placed ? 0.0 : 10.0 * score.goodness.back());
        if (!expected[score.alternative][i].isEmpty()) {
            sum += score.wordScores.back();
            ++scored;
        }
    }
    for (int i = 0; i < words; ++i)
        if (expected[score.alternative][i].isEmpty()) score.wordScores[i] = scored > 0 ? sum / scored : 0.0;
    if (score.refused)
        log(choice ? QStringLiteral(
                         "speech: none of the alternatives was read (against the loop %1, goodness %2, "
                         "garbage %3 %)")
                         .arg(againstLoop, 0, 'f', 1)
                         .arg(score.utteranceGoodness, 0, 'f', 1)
                         .arg(100 * score.garbageShare, 0, 'f', 0)
                   : QStringLiteral("speech: not a reading of the expected words (goodness %1, garbage %2 %)")
                         .arg(score.utteranceGoodness, 0, 'f', 1)
                         .arg(100 * score.garbageShare, 0, 'f', 0));
    if (score.refused && score.alternative != 0) {
        // The answer still names an alternative: the first, its words scored 0.
        score.alternative = 0;
        score.wordScores = QList<double>(alternatives[0].size(), 0.0);
        score.goodness = QList<double>(alternatives[0].size(), std::numeric_limits<double>::quiet_NaN());
        score.phones = QList<QList<Phone>>(alternatives[0].size());
    }
    return score;
}

}  // namespace platform
