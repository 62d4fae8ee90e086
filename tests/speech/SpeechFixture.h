#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/media/AudioOutput.h"
#include "platform/native/speech/SpeechEngine.h"
#include "platform/native/speech/desktop/SimulatedSpeechEngine.h"
#include "platform/storage/Storage.h"
#include "platform/time/ManualClock.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A manual clock, a temporary storage root, silent playback and a scripted engine without microphone.
class SpeechFixture : public ::testing::Test {
protected:
    using Engine = platform::SimulatedSpeechEngine;

    void SetUp() override {
        ASSERT_TRUE(_root.isValid());
        platform::Storage::setRoot(_root.path());
        _installDir = platform::Storage::installDir();
        auto clock = std::make_unique<platform::ManualClock>();
        manual = clock.get();
        platform::Clock::install(std::move(clock));
        platform::AudioOutput::setDeviceAllowed(false);
        installEngine(Engine::Script());
    }

    void TearDown() override {
        platform::SpeechEngine::resetDefault();
        platform::AudioOutput::setDeviceAllowed(true);
        platform::Storage::setInstallDir(_installDir);
    }

    Engine& installEngine(Engine::Script script) {
        script.useMicrophone = false;
        auto engine = std::make_unique<Engine>(std::move(script));
        this->engine = engine.get();
        platform::SpeechEngine::install(std::move(engine));
        return *this->engine;
    }

    static QString fixture(const QString& name) {
        return QStringLiteral(ORVANE_FIXTURES_DIR "/speech/") + name;
    }

    platform::ManualClock* manual = nullptr;
    Engine* engine = nullptr;

private:
    QTemporaryDir _root;
    QString _installDir;
};
