// A bare Qt Graphics View program doing the app's first scene set-up: a 720 x 1280 view, the UI atlas
// loaded, the launch image drawn over a scaled 640-unit scene. Prints "first-frame" once painted.
#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <cstdio>

namespace {
class View final : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

protected:
    void paintEvent(QPaintEvent* event) override {
        QGraphicsView::paintEvent(event);
        if (!_painted) {
            _painted = true;
            std::printf("first-frame\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    }

private:
    bool _painted = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString resources = QStringLiteral(ORVANE_INSTALL_DIR);
    QGraphicsScene scene(0, 0, 720, 1280);
    QPixmap atlas(resources + "/atlas/ui.png");
    auto* atlasItem = scene.addPixmap(atlas);
    atlasItem->setScale(1.125);
    QPixmap landing(resources + "/Default-Portrait@2x.png");
    auto* landingItem = scene.addPixmap(landing.scaled(720, 1035, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    landingItem->setPos(0, (1280 - 1035) / 2.0);
    View view(&scene);
    view.setFixedSize(720, 1280);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.show();
    return application.exec();
}
