#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/BookData.h"
#include "data/UnitData.h"
#include "data/UnitLogData.h"

using namespace app;

namespace {
struct EditionCatalogue {
    Edition edition;
    int curriculumId;
    QStringList names;
};

const EditionCatalogue kEditions[] = {
    {Edition::Primary,
     12,
     {"一年级上册", "一年级下册", "二年级上册", "二年级下册", "三年级上册", "三年级下册", "四年级上册",
      "四年级下册", "五年级上册", "五年级下册", "六年级上册", "六年级下册"}},
    {Edition::Senior, 13, {"高一上册", "高一下册", "高二上册", "高二下册", "高三上册", "高三下册"}},
};
}  // namespace

class CatalogueTest : public StoreFixture {};

TEST_F(CatalogueTest, EachEditionListsItsBooksInGridOrderEachWithUnits) {
    for (const EditionCatalogue& e : kEditions) {
        SCOPED_TRACE(e.curriculumId);
        QTemporaryDir root;
        freshStorage(root, e.edition);
        const std::optional<Rows> books = BookData().getBookList();
        ASSERT_TRUE(books.has_value());
        QStringList names;
        for (const Row& book : *books) {
            names << book.value("name").toString();
            EXPECT_EQ(book.value("curriculumId").toInt(), e.curriculumId);
            const std::optional<Rows> units = UnitData().getUnitList(book.value("id").toInt());
            ASSERT_TRUE(units.has_value());
            int previous = 0;
            for (const Row& unit : *units) {
                EXPECT_GT(unit.value("id").toInt(), previous);
                previous = unit.value("id").toInt();
                EXPECT_FALSE(unit.value("name").toString().isEmpty());
            }
        }
        EXPECT_EQ(names, e.names);
    }
    UiManager::setEdition(Edition::Primary);
}

TEST_F(CatalogueTest, MissingIdsGiveNothing) {
    EXPECT_FALSE(BookData().getBook(9999).has_value());
    EXPECT_FALSE(UnitData().getUnit(9999).has_value());
    EXPECT_FALSE(UnitData().getUnitList(9999).has_value());
    EXPECT_EQ(BookData().getBook(86)->value("name").toString(), "三年级下册");
    EXPECT_EQ(UnitData().getUnit(38)->value("bookId").toInt(), 86);
}

TEST_F(CatalogueTest, UnitListCarriesTheUnitLogWhereThereIsOne) {
    UnitLog log;
    log.curriculumId = 12;
    log.bookId = 86;
    log.unitId = 38;
    log.progress = 40;
    log.score = 75;
    log.createTime = 1767225600;
    ASSERT_GE(UnitLogData().addUnitLog(log), 0);

    const std::optional<Rows> units = UnitData().getUnitList(86);
    ASSERT_TRUE(units.has_value());
    for (const Row& unit : *units) {
        SCOPED_TRACE(unit.value("id").toInt());
        EXPECT_EQ(unit.value("bookId").toInt(), 86);
        EXPECT_TRUE(unit.contains("isEmbed"));
        if (unit.value("id").toInt() == 38) {
            EXPECT_EQ(unit.value("unitId").toInt(), 38);
            EXPECT_EQ(unit.value("progress").toInt(), 40);
            EXPECT_EQ(unit.value("score").toInt(), 75);
            EXPECT_EQ(unit.value("createTime").toLongLong(), 1767225600);
        } else {
            for (const char* column : {"unitId", "progress", "score", "createTime"})
                EXPECT_FALSE(unit.value(column).isValid()) << column;
        }
    }
}
