// What the first frame does not need stays out of the app's start-up: the network stack, the sound
// system, the web engine, libzip and PocketSphinx are loaded on first use.
#include <gtest/gtest.h>

#include <QProcess>

#include "platform/net/NetworkState.h"
#include "platform/net/private/Transport.h"

namespace {

TEST(StartupLibraries, TheAppLoadsNoneOfTheDeferredOnesAtStart) {
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The dynamic loader lists what it loads for the program and runs nothing of it.
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ORVANE_APP_PATH), {});
    ASSERT_TRUE(app.waitForFinished(20000));
    const QString loaded = QString::fromUtf8(app.readAllStandardOutput());
    ASSERT_TRUE(loaded.contains(QLatin1String("libQt6Widgets"))) << loaded.toStdString();
    for (const char* library :
         {"libQt6Network", "libQt6Multimedia", "libQt6WebEngine", "libzip", "libpocketsphinx"})
        EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library;
}

TEST(StartupLibraries, TheNetworkModuleLoadsOnceAndSeesTheLoopback) {
    platform::detail::Transport* transport = platform::detail::Transport::instance();
    ASSERT_NE(transport, nullptr) << "liborvane_network did not load";
    EXPECT_EQ(platform::detail::Transport::instance(), transport);
    EXPECT_TRUE(transport->hasRunningInterface());
    EXPECT_TRUE(platform::NetworkState::isConnected());
}

}  // namespace
