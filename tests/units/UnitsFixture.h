#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "platform/storage/ZipArchive.h"
#include "platform/time/Clock.h"
#include "platform/time/ManualClock.h"

#include "SamplePackages.h"
#include "manager/DataManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"

// A fresh storage root with the primary edition's database, on a manual clock; keeps the log lines.
class UnitsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        platform::Storage::setRoot(_dir.path());
        platform::Clock::install(std::make_unique<platform::ManualClock>());
        app::StateManager::resetForLaunch();
        app::UiManager::setEdition(app::Edition::Primary);
        ASSERT_TRUE(app::DataManager::init());
        platform::setLogSink([this](const QString& line) { _log << line; });
    }

    void TearDown() override {
        platform::setLogSink(nullptr);
        app::UiManager::setEdition(app::Edition::Primary);
        platform::Clock::install(nullptr);
    }

    // Makes the unit current and unpacks its sample package into its unit folder.
    void installSample(int curriculumId, int bookId, int unitId) {
        app::StateManager::curriculumId = curriculumId;
        app::StateManager::bookId = bookId;
        app::StateManager::unitId = unitId;
        const QString folder = app::DataManager::getUnitResourceDir(unitId);
        const auto result = platform::ZipArchive::unpack(samplePackageFile(folder), unitDir(unitId));
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
    }

    static QString resourceDir() { return platform::Storage::storagePath(QStringLiteral("resource")); }
    static QString unitDir(int unitId) {
        return resourceDir() + '/' + app::DataManager::getUnitResourceDir(unitId);
    }

    bool logHas(const QString& part) const {
        for (const QString& line : _log)
            if (line.contains(part)) return true;
        return false;
    }

    QTemporaryDir _dir;
    QStringList _log;
};
