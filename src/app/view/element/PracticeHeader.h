#pragma once

#include <QString>
#include <memory>

#include "platform/display/TextFormat.h"

namespace platform {
class DisplayObject;
class Header;
class Sprite;
}  // namespace platform

namespace app {

// The header parts that the course list, practice and result screens share.
class PracticeHeader final {
public:
    PracticeHeader() = delete;

    // A light grey strip of the given size: the ground of a whole screen or the end of a list.
    static std::unique_ptr<platform::DisplayObject> ground(double width, double height);
    // The app font at a size and colour.
    static platform::TextFormat format(double size, quint32 color = 0x000000, bool bold = false);
    // The back area: a 130 x 90 block with the back icon 20 from its top.
    static std::unique_ptr<platform::Sprite> backArea(std::unique_ptr<platform::DisplayObject> block,
                                                      const QString& iconRegion);
    // The 640 x 50 band under the header: the course name at the left, "P" and its page at the right.
    static std::unique_ptr<platform::Header> courseBand(const QString& courseName, const QString& coursePage);
};

}  // namespace app
