#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"
#include "platform/time/ManualClock.h"

#include "event/QuestionEvent.h"
#include "events/Messager.h"
#include "manager/DataManager.h"
#include "manager/QuestionManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"

// A fresh storage root holding the seeded database and the fixture unit folders, with the study position
// at curriculum 12, book 86, unit 38 and student 7 signed in. Counts "file not exist" and keeps log lines.
class TestDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        platform::Storage::setRoot(_dir.path());
        platform::Clock::install(std::make_unique<platform::ManualClock>());
        app::StateManager::resetForLaunch();
        app::UiManager::setEdition(app::Edition::Primary);
        ASSERT_TRUE(app::DataManager::init());
        copyUnits();
        app::StateManager::studentId = 7;
        app::StateManager::curriculumId = 12;
        app::StateManager::bookId = 86;
        app::StateManager::unitId = 38;
        app::StateManager::testId = 40;
        resetTestState();
        app::ScreenManager::gotoScreen(QString());
        _bus.listen(app::QuestionEvent::FILE_NOT_EXIST, [this](const app::BusEvent&) { ++_fileNotExist; });
        platform::setLogSink([this](const QString& line) { _log << line; });
    }

    void TearDown() override {
        platform::setLogSink(nullptr);
        resetTestState();
        app::UiManager::setEdition(app::Edition::Primary);
        platform::Clock::install(nullptr);
    }

    static void resetTestState() {
        app::QuestionManager::list.clear();
        app::QuestionManager::listGroupList.clear();
        app::QuestionManager::isForbidChangeAnswer = false;
        app::QuestionManager::silenceOralPage = nullptr;
        app::QuestionManager::endRecord = nullptr;
    }

    QString unitDir(int unit = 38) const {
        return platform::Storage::storagePath(
            QStringLiteral("resource/curriculum_12_book_86_exercise_unit_%1").arg(unit));
    }

    bool logHas(const QString& part) const {
        for (const QString& line : _log)
            if (line.contains(part)) return true;
        return false;
    }

    QTemporaryDir _dir;
    app::BusListeners _bus;
    int _fileNotExist = 0;
    QStringList _log;

private:
    static void copyUnits() {
        const QString from = QStringLiteral(ORVANE_FIXTURES_DIR "/units");
        const QString to = platform::Storage::storagePath("resource");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(".xml")) continue;
            ASSERT_TRUE(platform::Storage::copyFile(file, to + '/' + QDir(from).relativeFilePath(file)));
        }
    }
};
