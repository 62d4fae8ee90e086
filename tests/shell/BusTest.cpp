#include <QStringList>

#include <gtest/gtest.h>

#include "event/PracticeEvent.h"
#include "event/ServiceEvent.h"
#include "events/Messager.h"

using namespace app;

TEST(BusTest, DispatchCallsListenersInRegistrationOrderOnce) {
    QStringList calls;
    BusListeners a, b;
    a.listen(PracticeEvent::RECORD_COMPLETE, [&](const BusEvent&) { calls << "a"; });
    b.listen(PracticeEvent::RECORD_COMPLETE, [&](const BusEvent&) { calls << "b"; });
    a.listen(PracticeEvent::RECORD_COMPLETE, [&](const BusEvent&) { calls << "a2"; });  // kept once
    Messager::getInstance().dispatchEvent(PracticeEvent(PracticeEvent::RECORD_COMPLETE));
    EXPECT_EQ(calls, (QStringList{"a2", "b"}));
}

// An owner that listens again for a type replaces its handler, keeping its place.
TEST(BusTest, ListeningAgainReplacesTheOwnersHandler) {
    QStringList calls;
    BusListeners owner, other;
    owner.listen("z", [&](const BusEvent&) {
        calls << "stale";
        owner.listen("z", [&](const BusEvent&) { calls << "fresh"; });
    });
    other.listen("z", [&](const BusEvent&) { calls << "other"; });
    Messager::getInstance().dispatchEvent(BusEvent("z"));
    Messager::getInstance().dispatchEvent(BusEvent("z"));
    EXPECT_EQ(calls, (QStringList{"stale", "other", "fresh", "other"}));
}

TEST(BusTest, ListenerRemovedDuringDispatchIsNotCalledLater) {
    QStringList calls;
    BusListeners first, second;
    first.listen("x", [&](const BusEvent&) {
        calls << "first";
        second.clear();
        first.unlisten("x");
    });
    second.listen("x", [&](const BusEvent&) { calls << "second"; });
    Messager::getInstance().dispatchEvent(BusEvent("x"));
    Messager::getInstance().dispatchEvent(BusEvent("x"));
    EXPECT_EQ(calls, (QStringList{"first"}));
    EXPECT_FALSE(Messager::getInstance().hasEventListener("x"));
}

TEST(BusTest, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    int late = 0;
    BusListeners owner, lateOwner;
    owner.listen("y", [&](const BusEvent&) { lateOwner.listen("y", [&](const BusEvent&) { ++late; }); });
    Messager::getInstance().dispatchEvent(BusEvent("y"));
    EXPECT_EQ(late, 0);
    Messager::getInstance().dispatchEvent(BusEvent("y"));
    EXPECT_EQ(late, 1);
}

TEST(BusTest, ReleasedOwnerIsNeverCalled) {
    int calls = 0;
    {
        BusListeners owner;
        owner.listen(ServiceEvent::SYNC, [&](const BusEvent&) { ++calls; });
    }
    Messager::getInstance().dispatchEvent(ServiceEvent(ServiceEvent::SYNC));
    EXPECT_EQ(calls, 0);
}

TEST(BusTest, EventsKeepTheirExactTypesAndCloneTheirPayload) {
    ServiceEvent sync(ServiceEvent::SYNC);
    EXPECT_FALSE(sync.data.isValid());
    EXPECT_EQ(ServiceEvent::GET_STUDENT_COMPLETE, "getStudentCoplete");
    EXPECT_EQ(PracticeEvent::BACK_SAVE_SOUND, "baceSaveSound");
    EXPECT_EQ(ServiceEvent::SET_NICKNAME_COMPLETE, "resetNicknameComplete");
    PracticeEvent scored(PracticeEvent::RECORD_COMPLETE, QVariantMap{{"idx", 1}, {"id", 7}, {"score", 80}});
    auto copy = scored.clone();
    EXPECT_NE(dynamic_cast<PracticeEvent*>(copy.get()), nullptr);
    EXPECT_EQ(copy->type, "recordComplete");
    EXPECT_EQ(copy->data.toMap()["score"].toInt(), 80);
    EXPECT_FALSE(copy->bubbles);
}
