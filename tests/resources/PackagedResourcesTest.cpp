#include <QFile>
#include <QImage>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QString installPath(const QString& relative) {
    return QStringLiteral(ORVANE_INSTALL_DIR "/") + relative;
}

QString readText(const QString& relative) {
    QFile file(installPath(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct ScreenRow {
    QString name;
    int width;
    int height;
};

std::vector<ScreenRow> readScreenTable() {
    std::vector<ScreenRow> rows;
    QFile file(installPath("resolution.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        return rows;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != u"data") {
        return rows;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == u"item") {
            const QXmlStreamAttributes a = xml.attributes();
            rows.push_back({a.value("name").toString(), a.value("width").toInt(), a.value("height").toInt()});
        }
        xml.skipCurrentElement();
    }
    return xml.hasError() ? std::vector<ScreenRow>{} : rows;
}

TEST(ScreenTableTest, HoldsFortySixRowsNamedByTheirSize) {
    const std::vector<ScreenRow> rows = readScreenTable();
    ASSERT_EQ(rows.size(), 46u);
    for (const ScreenRow& row : rows) {
        EXPECT_EQ(row.name, QStringLiteral("%1_%2").arg(row.width).arg(row.height));
    }
    // The rows that the scale choice singles out: first, fallback, the repeated pair, the last.
    const std::pair<int, const char*> anchors[] = {
        {0, "640_960"},    {1, "640_1136"},   {2, "768_1024"},   {4, "320_480"},    {9, "720_1280"},
        {10, "1080_1920"}, {12, "1080_1776"}, {17, "1200_1848"}, {26, "1200_1848"}, {45, "1600_2560"}};
    for (const auto& [index, name] : anchors) {
        EXPECT_EQ(rows[index].name, name) << index;
    }
}

TEST(LaunchImageTest, EveryLaunchImageDecodesAtTheDesignAspect) {
    const char* files[] = {"Default.png",
                           "Default@2x.png",
                           "Default-568h@2x.png",
                           "Default-Portrait.png",
                           "Default-Portrait@2x.png",
                           "LaunchImage-800-667h@2x.png",
                           "LaunchImage-800-Portrait-736h@3x.png"};
    for (const char* file : files) {
        const QImage image(installPath(file));
        ASSERT_FALSE(image.isNull()) << file;
        EXPECT_EQ(image.width() * 920, image.height() * 640) << file;
    }
}

TEST(DescriptorTest, VersionNumberSitsInTheDescriptorsOwnNamespace) {
    QXmlStreamReader xml(readText("application.xml"));
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), u"application");
    const QString ns = xml.namespaceUri().toString();
    EXPECT_FALSE(ns.isEmpty());
    QString version;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"versionNumber" && xml.namespaceUri() == ns) {
            version = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(version, "1.0.0");
}

TEST(SpeechModelTest, PhoneSetListsThirtyNinePhonesEachMappedToItself) {
    const QStringList lines = readText("models/stavonix-phn.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 39);
    EXPECT_EQ(lines.first(), "AA\tAA");
    EXPECT_EQ(lines.last(), "ZH\tZH");
    for (const QString& line : lines) {
        const QStringList parts = line.split('\t');
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        EXPECT_EQ(parts[0], parts[1]);
    }
}

TEST(SpeechModelTest, GrammarAcceptsOnePhoneOrSilenceThenTheEnd) {
    const QStringList phones = [] {
        QStringList list;
        for (const QString& line : readText("models/stavonix-phn.txt").split('\n', Qt::SkipEmptyParts)) {
            list << line.section('\t', 0, 0);
        }
        return list;
    }();
    const QStringList lines = readText("models/fsg.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.first(), "FSG_BEGIN phones");
    EXPECT_EQ(lines.last(), "FSG_END");
    EXPECT_TRUE(lines.contains("NUM_STATES 44"));
    QStringList words;
    int ends = 0;
    for (const QString& line : lines) {
        const QStringList parts = line.split(' ');
        if (parts.size() != 5 || parts[0] != "TRANSITION") {
            continue;
        }
        EXPECT_LT(parts[1].toInt(), 44);
        EXPECT_LT(parts[2].toInt(), 44);
        if (parts[4] == "</s>") {
            ++ends;
        } else {
            EXPECT_EQ(parts[3], "0.025") << line.toStdString();
            words << parts[4];
        }
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(words, phones + QStringList{"<sil>"});
}

TEST(PackagedPictureTest, EveryBookCoverAndTheDefaultAvatarDecode) {
    // The seeded catalogues: twelve primary books (grades one to six), six senior books (three years).
    const std::pair<const char*, int> editions[] = {{"assets/book_primary_cover_", 12},
                                                    {"assets/book_cover_", 6}};
    for (const auto& [prefix, count] : editions) {
        for (int number = 1; number <= count; ++number) {
            const QString file = prefix + QString::number(number) + ".png";
            EXPECT_FALSE(QImage(installPath(file)).isNull()) << file.toStdString();
        }
    }
    EXPECT_FALSE(QImage(installPath("assets/avatar.png")).isNull());
}

}  // namespace
