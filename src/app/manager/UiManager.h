#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace app {

enum class Edition { Primary, Senior };

// Design space, style sheet, widget factories and the build switches.
class UiManager final {
public:
    UiManager() = delete;

    // Layout and colour constants of the design space.
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 920;
    static constexpr int GAP = 20;
    static constexpr int HEAD_HEIGHT = 90;
    static constexpr int MENU_HEIGHT = 90;
    static constexpr int SUB_HEADER_HEIGHT = 50;
    static constexpr int CONTAINER_Y = 140;
    static constexpr int FONT_SIZE_MAX = 64;
    static constexpr int FONT_SIZE_MORE_BIG = 48;
    static constexpr int FONT_SIZE_BIG = 36;
    static constexpr int FONT_SIZE_NORMAL = 30;
    static constexpr int FONT_SIZE_SMALL = 24;
    static constexpr unsigned RED = 0xFF0000;
    static constexpr unsigned BLUE = 0x0000FF;
    static constexpr unsigned DARKBLUE = 0x2A9EC3;
    static constexpr unsigned GREEN = 0x1ABB9B;
    static constexpr unsigned WHITE = 0xFFFFFF;
    static constexpr unsigned BLACK = 0x000000;
    static constexpr unsigned DARKGRAY = 0xA6A8AB;
    static constexpr unsigned LIGHTGRAY = 0xF7F7F8;

    // Set once by init.
    static inline double scale = 1.0;
    static inline int offetHeight = 0;
    static inline int enabledWidth = 640;
    static inline int enabledHeight = 920;
    static inline QString font;

    struct DesignSpace {
        int row = -1;  // index of the matching table row, -1 when none matched
        double scale = 1.0;
        int offetHeight = 0;
        int enabledWidth = 0;
        int enabledHeight = 0;
    };
    // Chooses the row of the screen-size table by stage size or screen resolution and derives the scale.
    static DesignSpace computeDesignSpace(QSize stage, QSize screen, bool ios7or8, const QList<QSize>& table);
    // The packaged table of known screen sizes, in file order.
    static QList<QSize> loadScreenTable();
    // The app font for a manufacturer text.
    static QString fontFor(const QString& manufacturer);

    // Build switches. The edition is fixed by the build; tests may switch it to cover both.
    static Edition edition();
    static void setEdition(Edition edition);
    static bool isAndroid() { return true; }
    static bool isIOS() { return false; }
    static bool isOrvaneAPP() { return edition() == Edition::Senior; }
    static int getCurrentAPPId() { return 32; }
    static bool isIOS7();
    static bool isIOS8();

    // The score band's style class: "red", "orange", "green", or empty outside 0..100.
    static QString getScoreColor(int score);
};

}  // namespace app
