#pragma once

#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"
#include "platform/time/ManualClock.h"

#include "manager/DataManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "util/Util.h"

// A fresh storage folder with the primary edition's seeded database copied in, on a manual clock.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        platform::Storage::setRoot(_dir.path());
        auto clock = std::make_unique<platform::ManualClock>();
        _clock = clock.get();
        platform::Clock::install(std::move(clock));
        app::StateManager::resetForLaunch();
        app::UiManager::setEdition(app::Edition::Primary);
        ASSERT_TRUE(app::DataManager::init());
    }
    void TearDown() override { platform::Clock::install(nullptr); }

    // Starts over in another storage folder with the given edition's database.
    static void freshStorage(const QTemporaryDir& root, app::Edition edition) {
        platform::Storage::setRoot(root.path());
        app::UiManager::setEdition(edition);
        ASSERT_TRUE(app::DataManager::init());
    }

    QTemporaryDir _dir;
    platform::ManualClock* _clock = nullptr;
};
