#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "ControlsFixture.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/element/PracticeItemRecordButton.h"
#include "view/element/PracticeItemScore.h"
#include "view/element/PracticeItemUserButton.h"

using namespace app;

using ControlsScreenshotTest = ControlsFixture;

namespace {
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}
}  // namespace

// Two rows of a page: running and scoring on top, paused, idle and the three badge bands below.
TEST_F(ControlsScreenshotTest, ControlsOnAPage) {
    stage->setStageSize(640, 280);
    stage->setColor(0xFFFFFF);
    auto* page = add<platform::Sprite>();

    auto* original = page->addChild(new PracticeItemOriginalButton());
    original->setPosition(40, 40);
    original->showPause();
    original->showProAnimation(true, true);
    original->progress(1600);
    auto* recording = page->addChild(new PracticeItemRecordButton());
    recording->setPosition(160, 40);
    recording->showPause();
    recording->showProgress(3200);
    auto* scoring = page->addChild(new PracticeItemRecordButton());
    scoring->setPosition(280, 40);
    scoring->showPingfen();
    auto* user = page->addChild(new PracticeItemUserButton());
    user->setPosition(400, 40);
    auto* best = page->addChild(new PracticeItemScore());
    best->setPosition(520, 40);
    best->show(85);

    auto* paused = page->addChild(new PracticeItemOriginalButton());
    paused->setPosition(40, 160);
    paused->showPlayGreen();
    auto* idle = page->addChild(new PracticeItemRecordButton());
    idle->setPosition(160, 160);
    auto* playing = page->addChild(new PracticeItemUserButton());
    playing->setPosition(280, 160);
    playing->showPause();
    auto* middling = page->addChild(new PracticeItemScore());
    middling->setPosition(400, 160);
    middling->show(73);
    auto* low = page->addChild(new PracticeItemScore());
    low->setPosition(520, 160);
    low->show(42);

    QCoreApplication::processEvents();  // the avatar
    clock->advance(640);                // rings at 40 % and 20 %; the dots at tick 5
    ASSERT_EQ(frameShown(*original->_picToAnimation), 40);
    ASSERT_EQ(frameShown(*ringOf(*recording)), 20);

    const QImage shot = stage->render();
    QDir dir(QStringLiteral(ORVANE_TEST_OUTPUT_DIR));
    dir.mkpath(".");
    ASSERT_TRUE(shot.save(dir.filePath("controls-page.png")));

    EXPECT_EQ(shot.size(), QSize(640, 280));
    // The score discs wear the deeper shades that white digits read on.
    const QColor orange(0xFF9936), pink(0xFD576E), blue(0x2A9EC3);
    const QColor deepGreen(0x12846E), deepPink(0xC84557), deepOrange(0xB85C00);
    const struct {
        int x, y;
        QColor color;
        const char* what;
    } samples[] = {
        {80, 80, blue, "pause face"},
        {116, 80, orange, "a ring at 40 % has passed its right side"},
        {236, 80, pink, "a ring at 20 % has not"},
        {560, 50, deepGreen, "85"},
        {440, 170, deepOrange, "73"},
        {560, 170, deepPink, "42"},
    };
    for (const auto& s : samples) EXPECT_TRUE(near(shot.pixelColor(s.x, s.y), s.color)) << s.what;
}
