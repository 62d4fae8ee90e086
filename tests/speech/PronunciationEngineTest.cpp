#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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
        for (int i : c.contentWords) EXPECT_GE(result.wordScores[i], 5) << "word " << i << ": " << lastText.toStdString();
    }
}

TEST_F(PronunciationEngineTest, ReplacedWordsScoreBelowTheRestAndAnUnrelatedSentenceLowerStill) {
    const SpeechResult correct = scored(kFootball, spoken(kFootball));
    const SpeechResult replaced = scored(kFootball, spoken("We play music after dinner every day."));
    const SpeechResult unrelated = scored(kFootball, spoken("The cat sat on the mat by the door."));
    ASSERT_EQ(replaced.status, SpeechResult::Status::Done) << lastText.toStdString();
    ASSERT_EQ(unrelated.status, SpeechResult::Status::Done);

    const QList<int> swapped = {2, 4};
    const QList<int> kept = {0, 1, 3, 5, 6};
    for (int i : swapped)
        for (int k : kept) EXPECT_LT(replaced.wordScores[i] + 3, replaced.wordScores[k]) << i << " against " << k;
    EXPECT_GE(meanOf(replaced.wordScores, kept), 7.0);
    EXPECT_LT(replaced.score, correct.score - 20);
    EXPECT_LT(unrelated.score, replaced.score - 20);
}

TEST_F(PronunciationEngineTest, MultipleChoiceNamesTheAlternativeReadAndScoresItsWords) {
    const SpeechResult result = scored(kLibrary + "|" + kGreeting + "|" + kFootball, spoken(kGreeting));
    ASSERT_EQ(result.status, SpeechResult::Status::Done) << lastText.toStdString();
    EXPECT_EQ(result.name, SpeechText::MULTI_CHOICE_DONE);
    EXPECT_EQ(result.alternative, 1);
    EXPECT_EQ(result.wordScores.size(), SpeechText::words(kGreeting).size());
    EXPECT_GE(result.score, 60);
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
