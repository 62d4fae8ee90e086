#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/storage/Storage.h"
#include "platform/time/ManualClock.h"

#include "animation/PicToAnimation.h"
#include "manager/QuestionManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"

// A bare stage with the UI atlas on a manual clock; the shared sound position starts at 0.
class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_root.isValid());
        platform::Storage::setRoot(_root.path());
        auto manual = std::make_unique<platform::ManualClock>();
        clock = manual.get();
        platform::Clock::install(std::move(manual));
        app::TextureManager::init();
        ASSERT_TRUE(app::TextureManager::isReady());
        app::QuestionManager::currentSoundPosition = 0;
        app::StateManager::studentId = -1;
        app::StateManager::avatar.reset();
    }

    template <class T>
    T* add(double x = 0, double y = 0) {
        T* control = stage->addChild(new T());
        control->setPosition(x, y);
        return control;
    }

public:
    static int& position() { return app::QuestionManager::currentSoundPosition; }

    // The frame number in the ring's holder, -1 when it holds none.
    static int frameShown(const app::PicToAnimation& ring) {
        if (!ring._sp || ring._sp->numChildren() == 0) return -1;
        EXPECT_EQ(ring._sp->numChildren(), 1);
        auto* frame = dynamic_cast<platform::Image*>(ring._sp->childAt(0));
        return frame ? frame->region().name().mid(QStringLiteral("pro-a").size()).toInt() : -1;
    }

    static app::PicToAnimation* ringOf(const platform::DisplayObject& control) {
        for (int i = 0; i < control.numChildren(); ++i)
            if (auto* ring = dynamic_cast<app::PicToAnimation*>(control.childAt(i))) return ring;
        return nullptr;
    }

    static bool ringShown(const platform::DisplayObject& control) {
        const auto* ring = ringOf(control);
        return ring && ring->_sp && ring->_sp->visible();
    }

    // Names of the control's visible named parts: its faces and overlay.
    static QStringList faces(const platform::DisplayObject& control) {
        QStringList names;
        for (int i = 0; i < control.numChildren(); ++i) {
            const auto* part = control.childAt(i);
            if (part->visible() && !part->name().isEmpty()) names << part->name();
        }
        return names;
    }

protected:
    // Destroyed last, after the controls have cancelled their timers on the manual clock.
    struct ClockReset {
        ~ClockReset() { platform::Clock::install(nullptr); }
    } _clockReset;
    QTemporaryDir _root;
    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Stage> stage = std::make_unique<platform::Stage>(640, 920);
};

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(", ").toStdString() << ']';
}
