#include <QDirIterator>

#include "UnitsFixture.h"
#include "ZipBuilder.h"

using platform::Storage;
using platform::ZipArchive;

namespace {
// Every file and folder under a folder, relative to it.
QStringList tree(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}
}  // namespace

class ZipArchiveTest : public UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        _zip = Storage::storagePath("resource/curriculum_12_book_86_exercise_unit_38.zip");
        _unit = Storage::storagePath("resource/curriculum_12_book_86_exercise_unit_38");
    }
    QString _zip;
    QString _unit;
};

TEST_F(ZipArchiveTest, UnpacksFilesAndFoldersIntoTheUnitFolder) {
    ASSERT_TRUE(ZipBuilder()
                    .file("map.xml", "<map/>")
                    .folder("empty")
                    .file("sound/a.mp3", "mp3 bytes")
                    .file("1.xml", "<course/>")
                    .write(_zip));
    ZipArchive archive(_zip);
    ASSERT_TRUE(archive.isOpen());
    EXPECT_EQ(archive.entries().size(), 4);
    EXPECT_TRUE(archive.entries().at(1).directory);
    EXPECT_EQ(archive.unpackedSize(), 6 + 9 + 9);

    const auto result = ZipArchive::unpack(_zip, _unit);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(tree(_unit), QStringList({"1.xml", "empty", "map.xml", "sound", "sound/a.mp3"}));
    EXPECT_TRUE(Storage::isDirectory(_unit + "/empty"));
    EXPECT_EQ(Storage::readAll(_unit + "/sound/a.mp3"), QByteArray("mp3 bytes"));
    EXPECT_FALSE(Storage::exists(_unit + ".unpacking"));
}

TEST_F(ZipArchiveTest, ANewPackageReplacesTheOlderFolderWhole) {
    ASSERT_TRUE(Storage::writeAll(_unit + "/stale.xml", "old"));
    ASSERT_TRUE(ZipBuilder().file("map.xml", "<map/>").write(_zip));
    ASSERT_TRUE(ZipArchive::unpack(_zip, _unit).ok());
    EXPECT_EQ(tree(_unit), QStringList({"map.xml"}));
}

struct HostileCase {
    const char* name;
    const char* entry;
    bool link;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileEntryTest : public ZipArchiveTest, public ::testing::WithParamInterface<HostileCase> {};

// A hostile entry refuses the whole package: nothing is written, inside the folder or out of it.
TEST_P(HostileEntryTest, RefusesThePackageAndWritesNothing) {
    const HostileCase& c = GetParam();
    const QStringList before = tree(_dir.path());
    ASSERT_TRUE(ZipBuilder()
                    .file("map.xml", "<map/>")
                    .file(c.entry, "evil", c.link)
                    .file("z.xml", "<z/>")
                    .write(_zip));
    const auto result = ZipArchive::unpack(_zip, _unit);
    EXPECT_EQ(result.error, ZipArchive::Error::HostileEntry) << result.message.toStdString();
    QStringList after = tree(_dir.path());
    after.removeAll(QDir(_dir.path()).relativeFilePath(_zip));
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Entries, HostileEntryTest,
                         ::testing::Values(HostileCase{"ParentFolder", "../escape.txt", false},
                                           HostileCase{"DeepClimb", "a/../../../escape.txt", false},
                                           HostileCase{"Absolute", "/tmp/escape.txt", false},
                                           HostileCase{"DriveLetter", "C:/escape.txt", false},
                                           HostileCase{"Backslashes", "a\\..\\..\\escape.txt", false},
                                           HostileCase{"Link", "sound/link.mp3", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZipArchiveTest, AnUnreadableArchiveLeavesNoFolder) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"not a zip", "these bytes are no zip archive"},
        {"empty file", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Storage::writeAll(_zip, c.bytes));
        const auto result = ZipArchive::unpack(_zip, _unit);
        EXPECT_EQ(result.error, ZipArchive::Error::Unreadable);
        EXPECT_FALSE(Storage::exists(_unit));
        EXPECT_FALSE(Storage::exists(_unit + ".unpacking"));
    }
}

TEST_F(ZipArchiveTest, DamagedEntryDataFailsAndLeavesNoFolder) {
    const QByteArray content(4096, 'x');
    ASSERT_TRUE(ZipBuilder().file("map.xml", "<map/>").file("big.bin", content).write(_zip));
    QByteArray bytes = *Storage::readAll(_zip);
    const qsizetype at = bytes.indexOf(content);
    ASSERT_GE(at, 0);
    bytes[at + 100] = 'y';
    ASSERT_TRUE(Storage::writeAll(_zip, bytes));

    const auto result = ZipArchive::unpack(_zip, _unit);
    EXPECT_EQ(result.error, ZipArchive::Error::BadEntry) << result.message.toStdString();
    EXPECT_FALSE(Storage::exists(_unit));
    EXPECT_FALSE(Storage::exists(_unit + ".unpacking"));
}

TEST_F(ZipArchiveTest, ATruncatedArchiveFails) {
    ASSERT_TRUE(ZipBuilder().file("map.xml", "<map/>").file("big.bin", QByteArray(4096, 'x')).write(_zip));
    ASSERT_TRUE(Storage::writeAll(_zip, Storage::readAll(_zip)->left(3000)));
    EXPECT_FALSE(ZipArchive::unpack(_zip, _unit).ok());
    EXPECT_FALSE(Storage::exists(_unit));
}
