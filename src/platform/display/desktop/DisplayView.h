#pragma once

#include <QGraphicsView>
#include <functional>

namespace platform {

class Stage;

// The simulator's window onto a stage: the stage scaled to fit, the mouse as the one finger
// (press, move while pressed, release), and key presses reported to a handler.
class DisplayView final : public QGraphicsView {
public:
    explicit DisplayView(Stage& stage, QWidget* parent = nullptr);

    // Called with the Qt key code of every key press, before an embedded text field sees it.
    void setKeyHandler(std::function<void(int key)> handler) { _keyHandler = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF stagePoint(const QMouseEvent* event) const;

    Stage& _stage;
    std::function<void(int)> _keyHandler;
    bool _pressed = false;
};

}  // namespace platform
