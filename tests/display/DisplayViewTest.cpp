#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Stage.h"
#include "platform/display/desktop/DisplayView.h"

using namespace platform;

TEST(DisplayView, MouseActsAsTheFingerInStageUnitsAndKeysReachTheHandler) {
    Stage stage(320, 480, 2.0);  // 640 x 960 device pixels, shown in a window half that size
    DisplayView view(stage);
    view.resize(320, 480);
    view.show();
    QApplication::processEvents();

    std::vector<std::pair<TouchPhase, QPointF>> touches;
    stage.addTouchListener(
        [&](TouchEvent& e) { touches.emplace_back(e.touch().phase(), e.touch().position()); });
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    };
    send(QEvent::MouseMove, {10, 10}, Qt::NoButton);  // hovering is no touch
    send(QEvent::MouseButtonPress, {80, 120}, Qt::LeftButton);
    send(QEvent::MouseMove, {100, 120}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {100, 140}, Qt::NoButton);

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].first, TouchPhase::Began);
    EXPECT_EQ(touches[2].first, TouchPhase::Ended);
    // Window pixel (80, 120) is device pixel (160, 240), stage point (80, 120).
    EXPECT_NEAR(touches[0].second.x(), 80, 1.0);
    EXPECT_NEAR(touches[0].second.y(), 120, 1.0);
    EXPECT_NEAR(touches[2].second.y(), 140, 1.0);

    std::vector<int> keys;
    view.setKeyHandler([&](int key) { keys.push_back(key); });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &escape);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Escape}));
}
