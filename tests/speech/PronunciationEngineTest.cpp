#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "SpeechFixture.h"
#include "SpokenAudio.h"
#include "ane/Speech.h"
#include "util/speech/SpeechText.h"

using namespace app;
using platform::PcmAudio;
using speech_test::mono16k;
using speech_test::PreparedInput;
using speech_test::spoken;

namespace {
const QString kGreeting = QStringLiteral("Good morning, teacher. How are you today?");
const QString kFootball = QStringLiteral("We play football after school every day.");
const QString kLibrary = QStringLiteral("I like to read books in the library.");

// A quiet room: two seconds of faint noise.
PcmAudio quietRoom() {
    QByteArray samples(2 * 16000 * 2, '\0');
    auto* out = reinterpret_cast<qint16*>(samples.data());
    quint32 seed = 12345;
    for (int i = 0; i < 2 * 16000; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = qint16(int(seed >> 16) % 41 - 20);
    }
    return mono16k(samples);
}

// The text as an espeak-ng voice says it (its [[...]] phoneme input too) at this many words a
// minute, 16 kHz mono, the same on every run; made once. "<voice> child" is that voice at its highest
// pitch, raised by a further 350 cents, pitch and formants alike, as a child's. echoing: in a room's
// echo (sox's reverb, as the scoring bench has it).
PcmAudio spokenBy(const QString& voice, const QString& text, int wordsPerMinute = 175, bool echoing = false) {
    static QTemporaryDir dir;
    static QHash<QString, PcmAudio> made;
    const QString key = voice + QLatin1Char(' ') + QString::number(wordsPerMinute) + QLatin1Char(' ') +
                        (echoing ? QStringLiteral("echoing ") : QString()) + text;
    if (!made.contains(key)) {
        const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(made.size()));
        QProcess espeak;
        const bool child = voice.endsWith(QLatin1String(" child"));
        espeak.start(QStringLiteral("espeak-ng"),
                     (child ? QStringList{QStringLiteral("-p"), QStringLiteral("99")} : QStringList{}) +
                         QStringList{QStringLiteral("-v"), voice.section(u' ', 0, 0), QStringLiteral("-s"),
                                     QString::number(wordsPerMinute), QStringLiteral("-w"), wav, text});
        QProcess sox;
        if (espeak.waitForFinished(20000) && espeak.exitCode() == 0)
            sox.start(
                QStringLiteral("sox"),
                QStringList{QStringLiteral("-R"), wav, QStringLiteral("-r"), QStringLiteral("16000"),
                            QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                            QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("16"),
                            QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-")} +
                    (child ? QStringList{QStringLiteral("pitch"), QStringLiteral("350")} : QStringList{}) +
                    (echoing ? QStringList{QStringLiteral("reverb"), QStringLiteral("40"),
                                           QStringLiteral("50"), QStringLiteral("60")}
                             : QStringList{}));
        sox.waitForFinished(20000);
        made[key] = mono16k(sox.readAllStandardOutput());
        EXPECT_FALSE(made[key].samples.isEmpty()) << "espeak-ng and sox make the test speech";
    }
    return made[key];
}

// A melody of sine tones at a speaking level, between short pauses.
PcmAudio toneMelody() {
    constexpr int rate = 16000;
    const double notes[] = {440, 660, 550, 880};
    QByteArray samples;
    for (double frequency : notes) {
        QByteArray note(rate * 2 * 4 / 10, '\0');  // 400 ms
        auto* out = reinterpret_cast<qint16*>(note.data());
        for (int i = 0; i < rate * 3 / 10; ++i)
            out[i] = qint16(8000 * std::sin(2 * M_PI * frequency * i / rate));
        samples += note;
    }
    return mono16k(samples);
}

// The recording played backwards: speech-like sounds that are no words.
PcmAudio reversed(PcmAudio audio) {
    auto* samples = reinterpret_cast<qint16*>(audio.samples.data());
    std::reverse(samples, samples + audio.samples.size() / 2);
    return audio;
}

// The speech with 400 ms of a room before and after it, as a microphone hears it: a faint floor, or
// pink noise 10 dB under the speech's level throughout.
PcmAudio inRoom(const PcmAudio& speech, bool noisy = false) {
    const QByteArray pad = speech_test::stillRoom(400);
    PcmAudio audio = mono16k(pad + speech.samples + pad);
    if (!noisy) return audio;
    auto* samples = reinterpret_cast<qint16*>(audio.samples.data());
    const qsizetype n = audio.samples.size() / 2;
    double energy = 0;
    qsizetype loud = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (std::abs(samples[i]) > 300) {
            energy += double(samples[i]) * samples[i];
            ++loud;
        }
    // Its level is measured before it is scaled.
    const QList<double> pink = speech_test::pinkNoise(n);
    double pinkEnergy = 0;
    for (double p : pink) pinkEnergy += p * p;
    const double gain = std::sqrt(energy / double(std::max<qsizetype>(loud, 1)) / 10.0) /
                        std::sqrt(pinkEnergy / double(std::max<qsizetype>(n, 1)));
    for (qsizetype i = 0; i < n; ++i)
        samples[i] = qint16(std::clamp(std::lround(samples[i] + gain * pink[i]), -32768l, 32767l));
    return audio;
}

// A recording and the text it is scored against.
struct Heard {
    const char* what;
    QString expected;
    PcmAudio audio;
};

// The speech with white noise 10 dB below its level, as a noisy classroom adds.
PcmAudio inNoise(const PcmAudio& speech) {
    PcmAudio noisy = speech;
    auto* samples = reinterpret_cast<qint16*>(noisy.samples.data());
    const qsizetype n = noisy.samples.size() / 2;
    double energy = 0;
    for (qsizetype i = 0; i < n; ++i) energy += double(samples[i]) * samples[i];
    // Uniform noise of amplitude a has a level of a / sqrt(3).
    const double amplitude = std::sqrt(3.0 * energy / double(std::max<qsizetype>(n, 1)) / 10.0);
    quint32 seed = 2024;
    for (qsizetype i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double noise = amplitude * (double(seed >> 8) / double(1u << 24) * 2.0 - 1.0);
        samples[i] = qint16(std::clamp(std::lround(samples[i] + noise), -32768l, 32767l));
    }
    return noisy;
}

// A recording kept as a WAV file.
PcmAudio recorded(const QString& path) {
    QFile file(path);
    const std::optional<PcmAudio> audio =
        file.open(QIODevice::ReadOnly) ? platform::WavFile::parse(file.readAll()) : std::nullopt;
    EXPECT_TRUE(audio.has_value()) << path.toStdString() << " is a WAV recording";
    return audio.value_or(mono16k({}));
}

bool isRefusedOrZero(const SpeechResult& result) {
    return result.status == SpeechResult::Status::Failure || result.score == 0;
}

double meanOf(const QList<int>& scores, const QList<int>& positions) {
    double sum = 0;
    for (int i : positions) sum += scores[i];
    return positions.isEmpty() ? 0 : sum / double(positions.size());
}
}  // namespace

// The real engine behind the app's bridge, reading recordings from a prepared input.
class PronunciationEngineTest : public SpeechFixture {
protected:
    void SetUp() override {
        SpeechFixture::SetUp();
        input = speech_test::installPocketSphinx();
    }

    // One recording through the bridge, read by the app's reader once the engine stops scoring.
    SpeechResult scored(const QString& expected, std::optional<PcmAudio> audio) {
        input->next = std::move(audio);
        Speech::StartRecord(SpeechText::request(expected));
        Speech::EndRecord();
        QElapsedTimer waited;
        waited.start();
        std::optional<QString> text = Speech::GetResult();
        while (text && text->contains(SpeechText::RECORD_END) && waited.elapsed() < 60000) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
            text = Speech::GetResult();
        }
        lastText = text.value_or(QString());
        return SpeechText::read(text);
    }

    PreparedInput* input = nullptr;
    QString lastText;
};

TEST_F(PronunciationEngineTest, CorrectReadingScoresWellWordByWord) {
    struct Case {
        QString sentence;
        QList<int> contentWords;
    };
    for (const Case& c : {Case{kGreeting, {0, 1, 2, 6}}, Case{kFootball, {1, 2, 4, 5, 6}}}) {
        const SpeechResult result = scored(c.sentence, spoken(c.sentence));
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << lastText.toStdString();
        EXPECT_EQ(result.name, SpeechText::ONE_SENTENCE_DONE);
        ASSERT_EQ(result.wordScores.size(), SpeechText::words(c.sentence).size());
        EXPECT_GE(result.score, 60) << lastText.toStdString();
        for (int i : c.contentWords)
            EXPECT_GE(result.wordScores[i], 5) << "word " << i << ": " << lastText.toStdString();
    }
}

// The engine keeps one scorer, whose searches share the model's scores of each recording: what was
// scored before must not move a score.
TEST_F(PronunciationEngineTest, TheSameReadingScoresTheSameWhateverWasScoredBefore) {
    const SpeechResult first = scored(kGreeting, spoken(kGreeting));
    ASSERT_EQ(first.status, SpeechResult::Status::Done) << lastText.toStdString();
    scored(kFootball, inNoise(spoken(kFootball)));
    scored(QStringLiteral("cat|dog|pig"), spoken(QStringLiteral("pig")));
    scored(QStringLiteral("dog"), quietRoom());
    const SpeechResult again = scored(kGreeting, spoken(kGreeting));
    ASSERT_EQ(again.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_EQ(again.score, first.score);
    EXPECT_EQ(again.wordScores, first.wordScores);
}

TEST_F(PronunciationEngineTest, ReplacedWordsScoreBelowTheRestAndAnUnrelatedSentenceLowerStill) {
    const SpeechResult correct = scored(kFootball, spoken(kFootball));
    const SpeechResult replaced = scored(kFootball, spoken("We play music after dinner every day."));
    const QString replacedText = lastText;
    const SpeechResult unrelated = scored(kFootball, spoken("The cat sat on the mat by the door."));
    ASSERT_EQ(replaced.status, SpeechResult::Status::Done) << lastText.toStdString();
    ASSERT_EQ(unrelated.status, SpeechResult::Status::Done);

    const QList<int> swapped = {2, 4};
    const QList<int> kept = {0, 1, 3, 5, 6};
    for (int i : swapped)
        for (int k : kept)
            EXPECT_LT(replaced.wordScores[i] + 2, replaced.wordScores[k])
                << i << " against " << k << ": " << replacedText.toStdString();
    EXPECT_GE(meanOf(replaced.wordScores, kept), 7.0);
    EXPECT_LT(replaced.score, correct.score - 10) << replacedText.toStdString();
    EXPECT_LT(unrelated.score, replaced.score - 20);
}

TEST_F(PronunciationEngineTest, MultipleChoiceNamesTheAlternativeReadAndScoresItsWords) {
    struct Case {
        QString expected;
        QString read;
        int alternative;
        bool noisy = false;
    };
    const Case cases[] = {
        {kLibrary + "|" + kGreeting + "|" + kFootball, kGreeting, 1},
        // Alternatives that share words, as a spoken question's answers do.
        {"It is a cat.|A pen|It is a pen.", "It is a pen.", 2},
        {"It is a cat.|A pen|It is a pen.", "A pen.", 1},
        // One word each, also in noise.
        {"cat|dog|pig", "dog", 1},
        {"cat|dog|pig", "pig", 2, true},
    };
    for (const Case& c : cases) {
        const SpeechResult result = scored(c.expected, c.noisy ? inNoise(spoken(c.read)) : spoken(c.read));
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << lastText.toStdString();
        EXPECT_EQ(result.name, SpeechText::MULTI_CHOICE_DONE);
        EXPECT_EQ(result.alternative, c.alternative) << c.read.toStdString();
        EXPECT_EQ(result.wordScores.size(), SpeechText::words(c.read).size()) << c.read.toStdString();
        EXPECT_GE(result.score, 60) << lastText.toStdString();
    }
    // A child's "It is a pen." whose "It is" the model hears poorly: the alternative that explains
    // the speech is named, not the shorter one that leaves those words to silence.
    for (const char* voice : {"en-us child", "en-gb child"}) {
        const SpeechResult result =
            scored(QStringLiteral("It is a cat.|A pen|It is a pen."),
                   inRoom(spokenBy(QLatin1String(voice), QStringLiteral("It is a pen."), 130)));
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << voice << ": " << lastText.toStdString();
        EXPECT_EQ(result.alternative, 2) << voice << ": " << lastText.toStdString();
    }
    // A quick one-word answer in a noisy room, little of it clear of the noise, is heard and named.
    for (const char* voice : {"en-gb", "en-gb-x-rp", "en-gb-scotland", "en-029"}) {
        const SpeechResult result =
            scored(QStringLiteral("cat|dog|pig"),
                   inRoom(spokenBy(QLatin1String(voice), QStringLiteral("pig"), 175), true));
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << voice << ": " << lastText.toStdString();
        EXPECT_EQ(result.alternative, 2) << voice << ": " << lastText.toStdString();
    }
    // A quick "cat" in a noisy room, whose masked vowel hesitation sounds explain nearly as well.
    const SpeechResult cat =
        scored(QStringLiteral("cat|dog|pig"),
               inRoom(spokenBy(QStringLiteral("en-us"), QStringLiteral("cat"), 175), true));
    ASSERT_EQ(cat.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_EQ(cat.alternative, 0) << lastText.toStdString();
    EXPECT_GE(cat.score, 60) << lastText.toStdString();
    // A "cat" in a noisy room whose K's breath the noise leaves heard as HH, where "dog" or "pig" would
    // take it for their own first stop, or the silence that refuses every alternative.
    for (const auto& [voice, rate] : {std::pair{"en-us", 130}, {"en-us+f3", 130}, {"en-us child", 175}}) {
        const SpeechResult result =
            scored(QStringLiteral("cat|dog|pig"),
                   inRoom(spokenBy(QLatin1String(voice), QStringLiteral("cat"), rate), true));
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << voice << ": " << lastText.toStdString();
        EXPECT_EQ(result.alternative, 0) << voice << ": " << lastText.toStdString();
        EXPECT_GE(result.score, 60) << voice << ": " << lastText.toStdString();
    }
    // Alternatives that differ in their last word, read in a noisy room: the right one's alignment
    // pauses in the closure of the K of "like", which the noise fills, and that is no speech unexplained.
    for (const char* voice : {"en-gb-x-rp", "en-gb-scotland"}) {
        const SpeechResult result =
            scored(QStringLiteral("I like green.|I like blue.|I like red."),
                   inRoom(spokenBy(QLatin1String(voice), QStringLiteral("I like red."), 130), true));
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << voice << ": " << lastText.toStdString();
        EXPECT_EQ(result.alternative, 2) << voice << ": " << lastText.toStdString();
        EXPECT_GE(result.score, 60) << voice << ": " << lastText.toStdString();
    }
    // Sentences that share every word but the last, read in a noisy room, where the vowel of the
    // word read is heard as one a learner says in its place ("pen" with IH, where "cat" fits its own
    // AE; "red" with EY, where "green" fits its own IY): that vowel no longer decides against it.
    // Quicker, that vowel is all that keeps the path from the free loop's: its price is given back
    // there too, as its words are heard where they stand.
    struct Sentence {
        const char* voice;
        QString expected;
        QString read;
        int wordsPerMinute = 130;
    };
    const Sentence sentences[] = {
        {"en-us+f3", QStringLiteral("It is a cat.|A pen|It is a pen."), QStringLiteral("It is a pen.")},
        {"en-us", QStringLiteral("I like green.|I like blue.|I like red."), QStringLiteral("I like red.")},
        {"en-gb-scotland", QStringLiteral("I like green.|I like blue.|I like red."),
         QStringLiteral("I like red."), 175},
        {"en-029", QStringLiteral("I like green.|I like blue.|I like red."), QStringLiteral("I like red."),
         175},
    };
    for (const Sentence& s : sentences) {
        const SpeechResult result =
            scored(s.expected, inRoom(spokenBy(QLatin1String(s.voice), s.read, s.wordsPerMinute), true));
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << s.voice << ": " << lastText.toStdString();
        EXPECT_EQ(result.alternative, 2) << s.voice << ": " << lastText.toStdString();
        EXPECT_GE(result.score, 60) << s.voice << ": " << lastText.toStdString();
    }
    // A child's quick "pig" in a quiet room, whose stops the free loop hears as silence, is named.
    const SpeechResult pig =
        scored(QStringLiteral("cat|dog|pig"),
               inRoom(spokenBy(QStringLiteral("en-gb child"), QStringLiteral("pig"), 175)));
    ASSERT_EQ(pig.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_EQ(pig.alternative, 2) << lastText.toStdString();
    EXPECT_GE(pig.score, 60) << lastText.toStdString();
}

TEST_F(PronunciationEngineTest, NoUsableSpeechIsAFailureNeverAScore) {
    const PcmAudio speech = spoken(kGreeting);
    // 250 ms from the middle of a word: speech, but too short to score.
    const qsizetype middle = (speech.samples.size() / 4) & ~qsizetype(1);
    struct Case {
        const char* what;
        std::optional<PcmAudio> audio;
    };
    const Case cases[] = {
        {"a quiet room", quietRoom()},
        {"digital silence", mono16k(QByteArray(32000, '\0'))},
        {"a quarter second", mono16k(speech.samples.mid(middle, 8000))},
        {"no microphone", std::nullopt},
    };
    for (const Case& c : cases) {
        const SpeechResult result = scored(kGreeting, c.audio);
        EXPECT_EQ(lastText, "AudioFailure") << c.what;
        EXPECT_EQ(result.status, SpeechResult::Status::Failure) << c.what;
        EXPECT_EQ(result.score, 0) << c.what;
    }
}

TEST_F(PronunciationEngineTest, ScoringAnswersTheInterimTextAndKeepsTheRecording) {
    const PcmAudio speech = spoken(kGreeting);
    input->next = speech;
    Speech::StartRecord(SpeechText::request(kGreeting));
    EXPECT_EQ(Speech::GetResult(), QString());
    Speech::EndRecord();
    // The worker cannot hand its result over before this thread runs its events again.
    EXPECT_EQ(Speech::GetResult(), SpeechText::RECORD_END);
    const std::optional<QByteArray> wav = platform::Storage::readAll(Speech::tempRecordPath());
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->size(), platform::WavFile::kHeaderSize + speech.samples.size());

    // A new recording started while the first is scored: the first one's result never shows.
    const SpeechResult next = scored(kLibrary, spoken(kLibrary));
    ASSERT_EQ(next.status, SpeechResult::Status::Done);
    EXPECT_EQ(next.wordScores.size(), SpeechText::words(kLibrary).size());
}

TEST_F(PronunciationEngineTest, NonAnswersScoreNothing) {
    const Heard cases[] = {
        {"hesitations", QStringLiteral("dog"), spoken(QStringLiteral("uh, um, er, uh"))},
        {"hesitations", QStringLiteral("It is a cat."), spoken(QStringLiteral("um, uh, er, hmm"))},
        {"a tone melody", QStringLiteral("Good morning, teacher."), toneMelody()},
        {"another sentence", QStringLiteral("I like green."), spoken(QStringLiteral("What is your name?"))},
        // Reversed "good" sounds much like "dog": the alignment finds the word in it.
        {"speech played backwards, in noise", QStringLiteral("dog"),
         inRoom(
             reversed(spokenBy(QStringLiteral("en-us-nyc"), QStringLiteral("Good morning, teacher."), 130)),
             true)},
        {"speech played backwards, in noise", QStringLiteral("dog"),
         inRoom(
             reversed(spokenBy(QStringLiteral("en-gb-scotland"), QStringLiteral("Good morning, teacher."))),
             true)},
        {"a sentence around the word", QStringLiteral("dog"),
         spoken(QStringLiteral("My friend has a big black dog at home."))},
        // It aligns as "It is a" with its vowels replaced, "cat" skipped; not one word of it is heard.
        {"\"I don't know.\"", QStringLiteral("It is a cat."),
         inRoom(spokenBy(QStringLiteral("en-gb"), QStringLiteral("I don't know.")))},
        {"\"I don't know.\"", QStringLiteral("It is a cat."),
         inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("I don't know."), 130))},
        // Its vowel aligns with the word's, its consonants squeezed in around it.
        {"a lone hesitation, in noise", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-gb-scotland"), QStringLiteral("uh")), true)},
        // Said like "aw", it beats hesitation sounds alone; the word's D and G fit no better than none.
        {"a lone hesitation said like \"aw\"", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("uh")))},
        {"a lone hesitation said like \"aw\"", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("uh"), 130))},
        // The answer's own vowel, or one near it, without its consonants.
        {"a lone hesitation with the answer's vowel", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-gb"), QStringLiteral("er"), 130))},
        {"a lone hesitation with the answer's vowel", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("uh"), 130))},
        {"a lone hesitation with the answer's vowel", QStringLiteral("book"),
         inRoom(spokenBy(QStringLiteral("en-gb"), QStringLiteral("oo"), 130))},
        // In noise, which masks a word's consonants: none of them was heard, nor one of its kind.
        {"a lone hesitation with the answer's vowel, in noise", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("uh")), true)},
        {"a lone hesitation with the answer's vowel, in noise", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-us"), QStringLiteral("er")), true)},
        {"a lone hesitation with the answer's vowel, in noise", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-us"), QStringLiteral("er"), 130), true)},
        // In an echoing room: the word's last stop was placed over the vowel's echo, which only falls.
        // A fixture, as it was made once (Caribbean English at 175 words a minute, sox's reverb, a
        // faint pink floor): made here, over this file's fainter floor, other measures refuse it.
        {"a lone hesitation said like \"aw\", in an echoing room", QStringLiteral("dog"),
         recorded(fixture(QStringLiteral("uh-echoing-room.wav")))},
        // In a still room: the word's last stop was placed where there is no sound.
        {"a lone hesitation without the answer's last stop", QStringLiteral("book"),
         inRoom(spokenBy(QStringLiteral("en-us"), QStringLiteral("uh")))},
        {"a lone hesitation without the answer's last stop", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-us"), QStringLiteral("er")))},
        {"a lone hesitation without the answer's last stop", QStringLiteral("book"),
         inRoom(spokenBy(QStringLiteral("en-gb-scotland"), QStringLiteral("oo")))},
    };
    for (const Heard& c : cases) {
        const SpeechResult result = scored(c.expected, c.audio);
        EXPECT_TRUE(isRefusedOrZero(result)) << c.what << ": " << lastText.toStdString();
        for (int score : result.wordScores) EXPECT_EQ(score, 0) << c.what;
    }
}

TEST_F(PronunciationEngineTest, AnAccentAndAFewWordsAroundTheAnswerAreScoredNotRefused) {
    const Heard cases[] = {
        // Caribbean English's vowels in "it" and "cat" are other phones than the expected ones.
        {"a Caribbean accent", QStringLiteral("It is a cat."),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("It is a cat."), 130))},
        {"a Caribbean accent, in noise", QStringLiteral("It is a cat."),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("It is a cat."), 130), true)},
        {"the answer in a short sentence", QStringLiteral("dog"),
         inRoom(spoken(QStringLiteral("It is a dog.")))},
        // The noise masks its stops, which still fit better than none.
        {"a short word in noise", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-gb-scotland"), QStringLiteral("dog"), 130), true)},
        {"a short word in noise", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-us-nyc"), QStringLiteral("dog")), true)},
        // Its vowel is a hesitation's (ER, UH) or near one (UW, which fits UH): the hesitation
        // sounds leave them out, or the word would be explained as well as by "er" or "uh".
        {"a word with a hesitation's vowel, in noise", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-gb-scotland"), QStringLiteral("bird"), 130), true)},
        // The hesitation sounds, without its ER and AH, explain it better than the word does (by 8.8
        // per frame); one of its consonants is heard, as one of its kind.
        {"a word with a hesitation's vowel, in noise", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-gb"), QStringLiteral("bird"), 130), true)},
        {"a word with a hesitation's vowel, in noise", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-us+f3"), QStringLiteral("bird")), true)},
        {"a word with a hesitation's vowel, in noise", QStringLiteral("good"),
         inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("good")), true)},
        {"a word with a hesitation's vowel, in noise", QStringLiteral("book"),
         inRoom(spokenBy(QStringLiteral("en-gb-scotland"), QStringLiteral("book"), 130), true)},
        // Its vowel heard as another, and its B, which the noise masks but for its voiced closure,
        // as M.
        {"a word said with an accent's vowel, in noise", QStringLiteral("book"),
         inRoom(spokenBy(QStringLiteral("en-gb child"), QStringLiteral("book"), 130), true)},
        // Its vowel is another than the model's American one; its consonants are heard where it has them.
        {"a word said with an accent's vowel", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("bird"), 130))},
        {"a word said with an accent's vowel", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-us-nyc"), QStringLiteral("bird")))},
        // Its B aligned in the quiet before the speech and a pause after it, in which the free loop
        // heard its release (as W). A fixture, as it was made once (RP at 130 words a minute, sox's
        // reverb, a faint pink floor): the alignment's place for the B turns on the room's floor.
        {"a word said with an accent's vowel, in an echoing room", QStringLiteral("bird"),
         recorded(fixture(QStringLiteral("bird-echoing-room.wav")))},
        // Its B's burst comes before the voicing that was heard as speech, in the quiet the
        // recording was cut with: the free loop heard it there, where it overlaps the speech.
        {"a word said with an accent's vowel, its first stop before the speech", QStringLiteral("bird"),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("bird"), 175))},
        {"a word said with an accent's vowel, in noise", QStringLiteral("mum"),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("mum")), true)},
        // In an echoing room: its last stop's release rises out of the vowel's echo.
        {"a short word in an echoing room", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("dog"), 175, true))},
        {"a child's short word in an echoing room", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-gb child"), QStringLiteral("dog"), 130, true))},
        // In a still room: its K's closure is silent, its release heard.
        {"a word that ends in a voiceless stop", QStringLiteral("book"),
         inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("book"), 130))},
        // Its T is released with a breath the free loop hears as DH or F, where the first alignment
        // put silence.
        {"a word with an aspirated stop", QStringLiteral("two"),
         inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("two")))},
        // A child's voice, heard through the warp toward the adults' the model learnt from.
        {"a child's short word", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-us child"), QStringLiteral("dog"), 130))},
        {"a child's sentence", QStringLiteral("My favourite colour is blue."),
         inRoom(
             spokenBy(QStringLiteral("en-gb child"), QStringLiteral("My favourite colour is blue."), 130))},
        // A woman's voice as low as a high man's (about 160 Hz), heard through the warp between theirs.
        {"a low woman's short word", QStringLiteral("dog"),
         inRoom(spokenBy(QStringLiteral("en-us+f4"), QStringLiteral("dog"), 175))},
    };
    for (const Heard& c : cases) {
        const SpeechResult result = scored(c.expected, c.audio);
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << c.what << ": " << lastText.toStdString();
        EXPECT_GE(result.score, 50) << c.what << ": " << lastText.toStdString();
    }
}

// A back "oo" after T (Scottish, Caribbean and RP English, many pupils) is the vowel said: measured by its
// own frames too, where the model's unit is the back one, not only after the T, whose unit is the
// American fronted "oo". Another vowel in its place ("taw") still loses to it.
TEST_F(PronunciationEngineTest, ABackOoAfterACoronalIsTheVowelSaid) {
    struct Heard {
        const char* what;
        PcmAudio audio;
    };
    const Heard cases[] = {
        {"RP, in noise", inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("two"), 130), true)},
        {"Scottish English, in noise",
         inRoom(spokenBy(QStringLiteral("en-gb-scotland"), QStringLiteral("two"), 130), true)},
    };
    for (const Heard& c : cases) {
        const SpeechResult two = scored(QStringLiteral("two"), c.audio);
        ASSERT_EQ(two.status, SpeechResult::Status::Done) << c.what << ": " << lastText.toStdString();
        EXPECT_GE(two.score, 80) << c.what << ": " << lastText.toStdString();
    }
    const SpeechResult taw =
        scored(QStringLiteral("two"),
               inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("[[t'O:]]"), 130)));
    const SpeechResult two = scored(
        QStringLiteral("two"), inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("two"), 130)));
    EXPECT_LT(taw.score, two.score) << lastText.toStdString();
}

// A phone that the free loop heard itself loses nothing to a rival that fits only in its neighbours'
// context, as a room's echo blurs it: a Caribbean "two" in an echoing room scored 92 (every phone
// right but one).
TEST_F(PronunciationEngineTest, APhoneTheFreeLoopHeardItselfLosesNothingToARival) {
    const SpeechResult two = scored(
        QStringLiteral("two"), inRoom(spokenBy(QStringLiteral("en-029"), QStringLiteral("two"), 175, true)));
    ASSERT_EQ(two.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_GE(two.score, 95) << lastText.toStdString();
}

// The model's "oo" after T is the American one, fronted: a back "oo", as RP English says "two" (and
// many pupils), fits a K or G before it better, and the alignment puts one in the T's place, whose
// frames fit a T better.
TEST_F(PronunciationEngineTest, AStopPlacedAsAnotherIsTheOneSaidWhereItsFramesAreThatOnes) {
    const SpeechResult two = scored(
        QStringLiteral("two"), inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("two"), 130)));
    ASSERT_EQ(two.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_GE(two.score, 80) << lastText.toStdString();
    // Another word's stops stay another's.
    EXPECT_TRUE(isRefusedOrZero(scored(
        QStringLiteral("dog"), inRoom(spokenBy(QStringLiteral("en-gb-x-rp"), QStringLiteral("cat"), 130)))))
        << lastText.toStdString();
}

TEST_F(PronunciationEngineTest, MultipleChoiceOfNoneReadScoresEveryWordZero) {
    struct Case {
        QString expected;
        QString read;
        bool noisy = false;
        QString voice;  // none: spoken's, in white noise when noisy; else at this rate in a room
        int wordsPerMinute = 130;
        bool echoing = false;  // the room's
    };
    const Case cases[] = {
        {QStringLiteral("cat|dog|pig"), QStringLiteral("What is your name?"), false, {}},
        {QStringLiteral("cat|dog|pig"), QStringLiteral("What is your name?"), true, {}},
        {kGreeting + "|" + kFootball + "|" + kLibrary,
         QStringLiteral("The cat sat on the mat by the door."),
         false,
         {}},
        // A hesitation, in a noisy room.
        {QStringLiteral("cat|dog|pig"), QStringLiteral("uh"), true, QStringLiteral("en-us")},
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), true, QStringLiteral("en-us-nyc")},
        // Heard as "ah m", which "pig" fits with IH and its G on the M.
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), true, QStringLiteral("en-029")},
        // A hummed "hmm" in a quiet room, which this model hears as UW: "pig" with its vowel replaced.
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), false, QStringLiteral("en-gb-scotland")},
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), false, QStringLiteral("en-029")},
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), false, QStringLiteral("en-gb child")},
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), false, QStringLiteral("en-us+f3")},
        // A quicker one, at 175 words a minute.
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), false, QStringLiteral("en-gb"), 175},
        {QStringLiteral("cat|dog|pig"), QStringLiteral("hmm"), false, QStringLiteral("en-gb-x-rp"), 175},
        // Another word that shares sounds with an alternative: its vowel is heard as another.
        {QStringLiteral("red|blue"), QStringLiteral("green"), false, QStringLiteral("en-us")},
        {QStringLiteral("red|blue"), QStringLiteral("green"), false, QStringLiteral("en-gb")},
        {QStringLiteral("red|blue"), QStringLiteral("green"), true, QStringLiteral("en-gb-scotland")},
        // Another word, which a recogniser of common words hears as neither, fitting far better.
        {QStringLiteral("red|blue"), QStringLiteral("green"), false, QStringLiteral("en-us-nyc"), 175},
        {QStringLiteral("red|blue"), QStringLiteral("green"), false, QStringLiteral("en-gb-scotland"), 175},
        // In an echoing room: "green" aligned as R, IY for the E of "red" and a D over the echo of the
        // vowel, and a lone "uh" said like "aw" as a long OW for the I of "pig" between a squeezed P and
        // a G over the echo. No learner says either vowel for the word's, so each of its consonants must
        // be heard where it is made, and the D, the P and the G were not.
        {QStringLiteral("red|blue"), QStringLiteral("green"), false, QStringLiteral("en-gb"), 130, true},
        {QStringLiteral("red|blue"), QStringLiteral("green"), false, QStringLiteral("en-us child"), 130,
         true},
        {QStringLiteral("cat|dog|pig"), QStringLiteral("uh"), false, QStringLiteral("en-029"), 175, true},
        // A lone "uh" said like "aw" by a woman in a quiet room: "dog" with its D in the quiet before
        // it and its G in the quiet after it, where a said G has its voicing or its release.
        {QStringLiteral("cat|dog|pig"), QStringLiteral("uh"), false, QStringLiteral("en-029+f4")},
        // Another short sentence, whose vowels "I like red" takes for ones a learner says in its own.
        {QStringLiteral("I like green.|I like blue.|I like red."), QStringLiteral("It is a pen."), true,
         QStringLiteral("en-us child"), 175},
    };
    for (const Case& c : cases) {
        const PcmAudio audio = !c.voice.isEmpty()
                                   ? inRoom(spokenBy(c.voice, c.read, c.wordsPerMinute, c.echoing), c.noisy)
                               : c.noisy ? inNoise(spoken(c.read))
                                         : spoken(c.read);
        const SpeechResult result = scored(c.expected, audio);
        ASSERT_EQ(result.status, SpeechResult::Status::Done) << lastText.toStdString();
        EXPECT_EQ(result.name, SpeechText::MULTI_CHOICE_DONE);
        // The first alternative is named, every word of it 0.
        EXPECT_EQ(result.alternative, 0)
            << c.read.toStdString() << " by " << c.voice.toStdString() << " " << c.wordsPerMinute
            << (c.noisy ? " noisy" : "") << (c.echoing ? " echoing" : "");
        const qsizetype words = SpeechText::words(c.expected.section(u'|', 0, 0)).size();
        EXPECT_EQ(result.wordScores, QList<int>(words, 0)) << lastText.toStdString();
    }
}

TEST_F(PronunciationEngineTest, ASkippedWordScoresZeroAndItsNeighboursKeepTheirOwn) {
    const QString expected = QStringLiteral("My favourite colour is blue.");
    const SpeechResult result = scored(expected, spoken(QStringLiteral("My is blue.")));
    ASSERT_EQ(result.status, SpeechResult::Status::Done) << lastText.toStdString();
    ASSERT_EQ(result.wordScores.size(), 5);
    EXPECT_EQ(result.wordScores[1], 0) << lastText.toStdString();
    EXPECT_EQ(result.wordScores[2], 0) << lastText.toStdString();
    // The word right after the gap may lose some of its frames to it; the outer ones keep theirs.
    for (int i : {0, 4}) EXPECT_GE(result.wordScores[i], 5) << "word " << i << ": " << lastText.toStdString();
}

TEST_F(PronunciationEngineTest, WordsOutsideTheDictionaryAreScoredByTheirOwnSounds) {
    // A name espeak-ng spells out, and a digit read as its word.
    const SpeechResult name =
        scored(QStringLiteral("Lingling is my friend."), spoken(QStringLiteral("Lingling is my friend.")));
    ASSERT_EQ(name.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_GE(name.wordScores[0], 5) << lastText.toStdString();
    const SpeechResult skipped =
        scored(QStringLiteral("Lingling is my friend."), spoken(QStringLiteral("Is my friend.")));
    ASSERT_EQ(skipped.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_EQ(skipped.wordScores[0], 0) << lastText.toStdString();
    const SpeechResult digit =
        scored(QStringLiteral("I have 2 books."), spoken(QStringLiteral("I have two books.")));
    ASSERT_EQ(digit.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_GE(digit.wordScores[2], 5) << lastText.toStdString();
}

TEST_F(PronunciationEngineTest, OnePhonemeWrongScoresBelowTheRightReadingInMostVoices) {
    const QString voices[] = {"en-us", "en-gb", "en-gb-scotland", "en-029", "en-gb-x-rp", "en-us-nyc"};
    struct Case {
        QString expected;
        QString wrong;  // espeak-ng's phoneme input for the word read wrong
        int word;
    };
    const Case cases[] = {
        {QStringLiteral("I like green."), QStringLiteral("I like [[gl'i:n]]."), 2},
        // A consonant said as another of its class, aligned as the expected one.
        {QStringLiteral("I like green."), QStringLiteral("I [[r'aIk]] green."), 1},
        {QStringLiteral("My favourite colour is blue."), QStringLiteral("My favourite colour is [[br'u:]]."),
         4},
        // A nasal said as another, told by the phones around it.
        {QStringLiteral("Good morning, teacher."), QStringLiteral("Good [[n'O@nIN]], teacher."), 1},
    };
    for (const Case& c : cases) {
        int lower = 0;
        for (const QString& voice : voices) {
            const SpeechResult right = scored(c.expected, spokenBy(voice, c.expected));
            const SpeechResult wrong = scored(c.expected, spokenBy(voice, c.wrong));
            ASSERT_EQ(right.status, SpeechResult::Status::Done) << voice.toStdString();
            if (wrong.status != SpeechResult::Status::Done ||
                wrong.wordScores[c.word] < right.wordScores[c.word])
                ++lower;
        }
        EXPECT_GE(lower, 4) << c.wrong.toStdString();
    }
}
