#pragma once

#include <memory>

#include "platform/display/Sprite.h"

#include "data/CourseData.h"

namespace platform {
class TextField;
}

namespace app {

class ProgressBar;

// A course card of the course list: cover, name, progress or stars, and page number.
class CourseItem final : public platform::Sprite {
public:
    static constexpr double WIDTH = 280;
    static constexpr double HEIGHT = 240;
    static constexpr int NAME_LENGTH = 14;

    explicit CourseItem(CourseData::Course course);
    ~CourseItem() override;

    const CourseData::Course& data() const { return _data; }
    // The picture becomes the card's only cover.
    void addCover(std::unique_ptr<platform::DisplayObject> picture);
    platform::DisplayObject* cover() const;
    ProgressBar* progressBar() const { return _progressBar; }
    void dispose() override;

    // A name longer than the card holds: its first 14 characters and "...".
    static QString shortName(const QString& name);

protected:
    void onFirstAddedToStage() override;

private:
    CourseData::Course _data;
    platform::Sprite* _coverHolder = nullptr;
    ProgressBar* _progressBar = nullptr;
};

}  // namespace app
