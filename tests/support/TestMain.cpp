#include <gtest/gtest.h>

#include <QApplication>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ASAN 1
#endif
#endif

#if ORVANE_ASAN
// Qt WebEngine's own Chromium code deletes some objects through a type of another size; the
// sanitizer would end every web view test there. ASAN_OPTIONS still adds to this.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

// What the libraries keep for the life of the process (Chromium's threads, its fonts, PocketSphinx's
// tables) is theirs to free; our own leaks still fail the suite.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n"
           "leak:libsphinxbase.so\n"
           "leak:libpocketsphinx.so\n";
}
#endif

// Every test program runs inside one headless Qt application on the offscreen platform.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
