#include <QSet>

#include <gtest/gtest.h>

#include "platform/storage/Database.h"

#include "StoreFixture.h"
#include "data/SchoolData.h"
#include "manager/SchoolManager.h"

using namespace app;

namespace {
const QSet<int> kMunicipalities = {2, 3, 10, 23};
}

class RegionTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        SchoolManager::_provinceList.clear();
    }
};

// Both seeded files hold the whole tree: 31 province-level divisions numbered in code order, each with
// its cities and districts; a municipality's districts sit at the city level with nothing below.
TEST_F(RegionTest, BothDatabasesHoldEveryProvinceWithItsCitiesAndDistricts) {
    for (Edition edition : {Edition::Primary, Edition::Senior}) {
        QTemporaryDir root;
        freshStorage(root, edition);
        SCOPED_TRACE(DataManager::databaseName().toStdString());
        SchoolData data;

        const QList<CityArea> provinces = data.getCityAreaList();
        ASSERT_EQ(provinces.size(), 31);
        for (int i = 0; i < provinces.size(); ++i) EXPECT_EQ(provinces[i].id, 2 + i);
        EXPECT_EQ(data.getCityNameById(2), "北京市");
        EXPECT_EQ(data.getCityNameById(3), "天津市");
        EXPECT_EQ(data.getCityNameById(10), "上海市");
        EXPECT_EQ(data.getCityNameById(23), "重庆市");
        EXPECT_EQ(data.getCityNameById(20), "广东省");

        int regions = 1 + provinces.size();
        for (const CityArea& province : provinces) {
            SCOPED_TRACE(province.name.toStdString());
            EXPECT_TRUE(province.status);
            const QList<CityArea> cities = data.getCityAreaList(province.id);
            EXPECT_FALSE(cities.isEmpty());
            regions += cities.size();
            for (const CityArea& city : cities) {
                EXPECT_GT(city.id, 32);
                EXPECT_EQ(city.parentId, province.id);
                const QList<CityArea> districts = data.getCityAreaList(city.id);
                if (kMunicipalities.contains(province.id)) {
                    EXPECT_TRUE(districts.isEmpty()) << city.name.toStdString();
                } else {
                    EXPECT_FALSE(districts.isEmpty()) << city.name.toStdString();
                }
                regions += districts.size();
                for (const CityArea& district : districts)
                    EXPECT_TRUE(data.getCityAreaList(district.id).isEmpty());
            }
        }
        // No row hangs outside the tree.
        platform::Database db(DataManager::databasePath(), platform::Database::Mode::ReadOnly);
        db.setBusyTimeout(DataManager::kBusyTimeoutMs);  // the store's worker may be checkpointing its log
        const platform::QueryResult rows = db.run("SELECT COUNT(*) AS n FROM area");
        ASSERT_TRUE(rows.ok) << rows.error.toStdString();
        EXPECT_EQ(rows.rows.first().value("n").toInt(), regions);
    }
    UiManager::setEdition(Edition::Primary);
}

TEST_F(RegionTest, MunicipalityChildrenAreItsDistricts) {
    SchoolData data;
    QStringList names;
    for (const CityArea& district : data.getCityAreaList(2)) names << district.name;
    EXPECT_TRUE(names.contains("东城区"));
    EXPECT_TRUE(names.contains("海淀区"));
    EXPECT_FALSE(names.contains("市辖区"));
}

TEST_F(RegionTest, InactiveRegionsNeverAppear) {
    SchoolData data;
    const QList<CityArea> cities = data.getCityAreaList(4);  // 河北省
    ASSERT_GE(cities.size(), 2);
    const CityArea first = cities.first();
    ASSERT_TRUE(DataManager::execute("UPDATE area SET status = 0 WHERE id = ?", {first.id}).ok);

    const QList<CityArea> active = data.getCityAreaList(4);
    EXPECT_EQ(active.size(), cities.size() - 1);
    for (const CityArea& city : active) EXPECT_NE(city.id, first.id);
    EXPECT_EQ(data.getCityNameById(first.id), "");
    EXPECT_TRUE(data.getCityAreaList(99999).isEmpty());
}

TEST_F(RegionTest, ProvinceNameFillsTheSharedListFirst) {
    SchoolData data;
    ASSERT_TRUE(SchoolManager::_provinceList.isEmpty());
    EXPECT_EQ(data.getProvinceNameById(23), "重庆市");
    EXPECT_EQ(SchoolManager::_provinceList.size(), 31);
    EXPECT_EQ(data.getProvinceNameById(33), "");  // a city, not in the province list
    EXPECT_EQ(data.getProvinceNameById(-1), "");
}
