#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "platform/native/speech/desktop/PronunciationScorer.h"
#include "platform/native/speech/desktop/SenoneScores.h"

using platform::bestSenonePerPhone;
using platform::SenoneFrames;
using platform::SenonePhones;

namespace {
const QString kModel = platform::SpeechModel::installed().acousticModel + QStringLiteral("/mdef");

QString written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

template <typename T>
QByteArray little(T value) {
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

int firstSenoneOf(const SenonePhones& table, const QByteArray& phone) {
    for (int s = 0; s < table.senones(); ++s)
        if (table.phoneOf(s) == table.indexOf(phone)) return s;
    return -1;
}
// A senone score file of two frames: every senone scored, AA's the best; then only IY's and ZH's, by
// the steps to them, ZH's the best.
QByteArray twoFrames(const SenonePhones& table) {
    // The context-free senones come first, so these lie within a step of a byte.
    const int aa = firstSenoneOf(table, "AA"), iy = firstSenoneOf(table, "IY"),
              zh = firstSenoneOf(table, "ZH");
    EXPECT_TRUE(aa >= 0 && iy > aa && zh > iy && zh < 256);
    const qint16 senones = qint16(table.senones());
    QByteArray file = "s3\nversion 0.1\nn_sen " + QByteArray::number(senones) + "\nendhdr\n";
    file += little<quint32>(0x11223344);
    file += little<qint16>(senones);
    for (int s = 0; s < senones; ++s) file += little<qint16>(s == aa ? 0 : 300);
    file += little<qint16>(2) + char(iy) + char(zh - iy) + little<qint16>(40) + little<qint16>(0);
    return file;
}
}  // namespace

TEST(SenoneScores, EverySenoneOfTheModelBelongsToABasePhone) {
    const SenonePhones table = SenonePhones::read(kModel);
    ASSERT_FALSE(table.isEmpty());
    for (const char* phone : {"AA", "IH", "IY", "NG", "ZH", "SIL"})
        EXPECT_GE(table.indexOf(phone), 0) << phone;
    int unused = 0;
    for (int s = 0; s < table.senones(); ++s) unused += table.phoneOf(s) < 0;
    EXPECT_EQ(unused, 0);
    // Context-dependent senones too: far more than three a phone.
    EXPECT_GT(table.senones(), 10 * table.phones());
}

TEST(SenoneScores, EachFramesBestScorePerPhoneIsRead) {
    const SenonePhones table = SenonePhones::read(kModel);
    ASSERT_FALSE(table.isEmpty());
    const QByteArray file = twoFrames(table);

    QTemporaryDir dir;
    const QList<QList<int>> best = bestSenonePerPhone(written(dir, "scores.sen", file), table);
    ASSERT_EQ(best.size(), 2);
    EXPECT_EQ(best[0][table.indexOf("AA")], 0);
    EXPECT_EQ(best[0][table.indexOf("ZH")], -300);
    EXPECT_EQ(best[1][table.indexOf("IY")], -40);
    EXPECT_EQ(best[1][table.indexOf("ZH")], 0);
    EXPECT_LT(best[1][table.indexOf("AA")], -30000);  // not scored in that frame

    // A damaged file reads as nothing rather than as wrong scores.
    const QByteArray damaged[] = {
        {},
        file.left(file.size() - 1),                    // the last frame cut short
        QByteArray(file).replace("endhdr", "endhd_"),  // no end of the header
        QByteArray(file).replace(file.indexOf("endhdr") + 7, 4, little<quint32>(0x44332211)),
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_TRUE(bestSenonePerPhone(written(dir, "damaged.sen", bytes), table).isEmpty()) << bytes.size();
}

TEST(SenoneScores, AStretchOfFramesIsAFileOfItsOwn) {
    const SenonePhones table = SenonePhones::read(kModel);
    ASSERT_FALSE(table.isEmpty());
    QTemporaryDir dir;
    const QString path = written(dir, "scores.sen", twoFrames(table));
    const SenoneFrames frames = SenoneFrames::read(path, table.senones());
    ASSERT_EQ(frames.frames(), 2);
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_EQ(frames.window(-5, 9), whole.readAll());  // clamped to the file's frames
    struct Case {
        int first, last;
        QList<int> iy;  // IY's best score in each frame of the stretch
    };
    const Case cases[] = {{0, 0, {-300}}, {1, 1, {-40}}, {1, 5, {-40}}, {1, 0, {}}};
    for (const Case& c : cases) {
        const QList<QList<int>> best =
            bestSenonePerPhone(written(dir, "window.sen", frames.window(c.first, c.last)), table);
        QList<int> iy;
        for (const QList<int>& frame : best) iy.append(frame[table.indexOf("IY")]);
        EXPECT_EQ(iy, c.iy) << c.first << ".." << c.last;
    }
    // A file of another model's senones, or damaged, has no frames.
    EXPECT_EQ(SenoneFrames::read(path, table.senones() - 1).frames(), 0);
    EXPECT_EQ(SenoneFrames::read(dir.filePath("missing"), table.senones()).frames(), 0);
}

TEST(SenoneScores, ADamagedModelDefinitionReadsAsNoTable) {
    QFile model(kModel);
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    const QByteArray whole = model.readAll();
    QTemporaryDir dir;
    const QByteArray damaged[] = {
        {},
        whole.left(whole.size() / 2),
        QByteArray(whole).replace(0, 4, "FDMB"),  // another byte order
        QByteArray("0.3\n1 n_base\n"),            // a model definition as text
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_TRUE(SenonePhones::read(written(dir, "mdef", bytes)).isEmpty())
            << bytes.left(8).toHex().constData();
    EXPECT_TRUE(SenonePhones::read(dir.filePath("missing")).isEmpty());
}
