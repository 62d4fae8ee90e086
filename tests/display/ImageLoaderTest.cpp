#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/ui/ImageLoader.h"

#include "Printers.h"

using namespace platform;

TEST(ImageLoader, LoadsOnAQueuedCallAndFitsTheGivenBounds) {
    ImageLoader loader;
    loader.setSize(100, 60);
    int completed = 0;
    loader.onComplete([&](ImageLoader&) { ++completed; });
    loader.load(ORVANE_FIXTURES_DIR "/display/atlas.png");
    EXPECT_FALSE(loader.isLoaded());
    QCoreApplication::processEvents();
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(loader.isLoaded());
    EXPECT_EQ(loader.image()->region().size(), QSize(50, 30));
    EXPECT_EQ(loader.bounds(), QRectF(0, 0, 100, 60));
}

TEST(ImageLoader, MissingFileReportsAnErrorAndAReleasedLoaderHearsNothing) {
    setLogSink([](const QString&) {});
    QString error;
    ImageLoader loader;
    loader.onError([&](ImageLoader&, const QString& message) { error = message; });
    loader.load(ORVANE_FIXTURES_DIR "/display/no-such-picture.png");
    QCoreApplication::processEvents();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(loader.isLoaded());

    int calls = 0;
    auto gone = std::make_unique<ImageLoader>();
    gone->onComplete([&](ImageLoader&) { ++calls; });
    gone->load(ORVANE_FIXTURES_DIR "/display/atlas.png");
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    setLogSink(nullptr);
}
