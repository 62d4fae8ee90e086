#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class Image;
class Scale9Image;
class Scale3Image;
class TextureAtlas;
}  // namespace platform

namespace app {

// The one UI texture atlas; views ask it for images of its regions by name.
class TextureManager final {
public:
    TextureManager() = delete;

    // Region names. Progress-ring frames have no constants: "pro-a0" to "pro-a99".
    static inline const QString ARROW_HOME_ITEM = QStringLiteral("arrow-home-item");
    static inline const QString AVATAR_COMMON = QStringLiteral("avatar-common");
    static inline const QString AVATAR_USER_BG = QStringLiteral("avatar-user-bg");
    static inline const QString BACK = QStringLiteral("back");
    static inline const QString BTN_BG_WHITE_LIGHT = QStringLiteral("btn-bg-white-light");
    static inline const QString CIRCLE_GRAY = QStringLiteral("circle-gray");
    static inline const QString CIRCLE_ORANGE = QStringLiteral("circle-orange");
    static inline const QString DRILL = QStringLiteral("drill");
    static inline const QString FINISH = QStringLiteral("finish");
    static inline const QString GRAPH = QStringLiteral("graph");
    static inline const QString ICON_CLASS = QStringLiteral("icon-class");
    static inline const QString ICON_PRACTICE = QStringLiteral("icon-practice");
    static inline const QString ICON_HOME = QStringLiteral("icon-home");
    static inline const QString ICON_SETTING = QStringLiteral("icon-setting");
    static inline const QString INPUT_BG = QStringLiteral("input-bg");
    static inline const QString ITEM_GRAY_DARK = QStringLiteral("item-gray-dark");
    static inline const QString ITEM_GRAY_LIGHT = QStringLiteral("item-gray-light");
    static inline const QString PAUSE = QStringLiteral("pause");
    static inline const QString PAUSE_ALL = QStringLiteral("pause-all");
    static inline const QString PLAY_ARROW = QStringLiteral("play-arrow");
    static inline const QString PLAY_ORIGINAL = QStringLiteral("play-original");
    static inline const QString PLAY_ALL = QStringLiteral("play-all");
    static inline const QString PROGRESS_BG = QStringLiteral("progress-bg");
    static inline const QString RECORD = QStringLiteral("record");
    static inline const QString RECT_GRAY_DARK = QStringLiteral("rect-gray-dark");
    static inline const QString RECT_GRAY_DARK_ROUND_BORDER = QStringLiteral("rect-gray-dark-round-border");
    static inline const QString RECT_GRAY_DARK_ROUND_HALF = QStringLiteral("rect-gray-dark-round-half");
    static inline const QString RECT_GRAY_LIGHT = QStringLiteral("rect-gray-light");
    static inline const QString RECT_GREEN_DARK = QStringLiteral("rect-green-dark");
    static inline const QString RECT_WHITE = QStringLiteral("rect-white");
    static inline const QString RECT_WHITE_BORDER = QStringLiteral("rect-white-border");
    static inline const QString RECT_WHITE_ROUND = QStringLiteral("rect-white-round");
    static inline const QString RECT_WHITE_ROUND_BORDER = QStringLiteral("rect-white-round-border");
    static inline const QString RECT_BLACK = QStringLiteral("rect-black");
    static inline const QString RECT_BLACK_ROUND = QStringLiteral("rect-black-round");
    static inline const QString SCORE_BG_GREEN = QStringLiteral("score-bg-green");
    static inline const QString SCORE_BG_ORANGE = QStringLiteral("score-bg-orange");
    static inline const QString SCORE_BG_PINK = QStringLiteral("score-bg-pink");
    static inline const QString STAR_BIG_GRAY = QStringLiteral("star-big-gray");
    static inline const QString STAR_BIG_YELLOW = QStringLiteral("star-big-yellow");
    static inline const QString STAR_GRAY = QStringLiteral("star-gray");
    static inline const QString STAR_YELLOW = QStringLiteral("star-yellow");
    static inline const QString SYNC_OFF = QStringLiteral("sync-off");
    static inline const QString SYNC_ON = QStringLiteral("sync-on");
    static inline const QString RECORD_OVER = QStringLiteral("record-over");
    static inline const QString LOADINGIMG = QStringLiteral("loadingImg");
    static inline const QString SYNCREDCIRCLE = QStringLiteral("syncRedCircle");
    static inline const QString TESSALY_BACK = QStringLiteral("tessaly_back");
    static inline const QString TESSALY_BTN_BG_BLUE_LIGHT_STYLE2 = QStringLiteral("tessaly_btn_bg-blue-light-style2");
    static inline const QString TESSALY_BTN_BG_BLUE_LIGHT_BORDER_STYLE2 = QStringLiteral("tessaly_btn_bg-blue-light-bordor-style2");
    static inline const QString TESSALY_BTN_BG_BLUE_DARK = QStringLiteral("tessaly_btn-bg-blue-dark");
    static inline const QString TESSALY_BTN_BG_BLUE_LIGHT = QStringLiteral("tessaly_btn-bg-blue-light");
    static inline const QString TESSALY_BTN_BG_BORDER_DARK = QStringLiteral("tessaly_btn-bg-border-dark");
    static inline const QString TESSALY_BTN_BG_BORDER_LIGHT = QStringLiteral("tessaly_btn-bg-border-light");
    static inline const QString TESSALY_BTN_BG_YELLOW_BORDER_DARK = QStringLiteral("tessaly_btn-bg-yellow-border-dark");
    static inline const QString TESSALY_BTN_BG_YELLOW_LIGHT = QStringLiteral("tessaly_btn-bg-yellow-light");
    static inline const QString TESSALY_ICON_ABOUTUS = QStringLiteral("tessaly_icon-aboutus");
    static inline const QString TESSALY_ICON_BOOK = QStringLiteral("tessaly_icon-book");
    static inline const QString TESSALY_ICON_CLEAN = QStringLiteral("tessaly_icon-clean");
    static inline const QString TESSALY_ICON_FEEDBACK = QStringLiteral("tessaly_icon-feedback");
    static inline const QString TESSALY_ICON_PASSWORD = QStringLiteral("tessaly_icon-password");
    static inline const QString TESSALY_ICON_PHONE = QStringLiteral("tessaly_icon-phone");
    static inline const QString TESSALY_ICON_PROFILE = QStringLiteral("tessaly_icon-profile");
    static inline const QString TESSALY_ICON_VERSION = QStringLiteral("tessaly_icon-version");
    static inline const QString TESSALY_ICON_SEARCH_SCHOOL = QStringLiteral("tessaly_icon-search-school");
    static inline const QString TESSALY_PROGRESS_LEFT = QStringLiteral("tessaly_progress-left");
    static inline const QString TESSALY_PROGRESS_RIGHT = QStringLiteral("tessaly_progress-right");
    static inline const QString TESSALY_RECT_ORANGE = QStringLiteral("tessaly_rect-orange");
    static inline const QString TESSALY_RECT_BLUE_DARK = QStringLiteral("tessaly_rect-blue-dark");
    static inline const QString TESSALY_RECT_BLUE_DARK_ROUND_SMALL = QStringLiteral("tessaly_rect-blue-dark-round-small");
    static inline const QString TESSALY_RECT_BLUE_LIGHT = QStringLiteral("tessaly_rect-blue-light");
    static inline const QString TESSALY_RECT_PINK = QStringLiteral("tessaly_rect-pink");
    static inline const QString TESSALY_SCORE_BG_BLUE = QStringLiteral("tessaly_score-bg-blue");
    static inline const QString TESSALY_SCORE_BG_BLUE_OUTLINE = QStringLiteral("tessaly_score-bg-blue-outline");
    static inline const QString TESSALY_TRIANGLE_GRAY_DARK = QStringLiteral("tessaly_triangle-gray-dark");
    static inline const QString TESSALY_UNIT_DOWNLOAD = QStringLiteral("tessaly_unit-download");
    static inline const QString TESSALY_UNIT_EXPEND = QStringLiteral("tessaly_unit-expend");
    static inline const QString TESSALY_UNIT_FOLD = QStringLiteral("tessaly_unit-fold");
    static inline const QString TESSALY_PLAY_BLUE = QStringLiteral("tessaly_play-blue");
    static inline const QString BTN_BG_BORDER_DARK = QStringLiteral("btn-bg-border-dark");
    static inline const QString BTN_BG_BORDER_LIGHT = QStringLiteral("btn-bg-border-light");
    static inline const QString BTN_BG_GREEN_DARK = QStringLiteral("btn-bg-green-dark");
    static inline const QString BTN_BG_GREEN_LIGHT = QStringLiteral("btn-bg-green-light");
    static inline const QString BTN_BG_WHITE_DARK = QStringLiteral("btn-bg-white-dark");
    static inline const QString CHECKBOX_CHECKED = QStringLiteral("checkbox-checked");
    static inline const QString CHECKBOX_UNCHECKED = QStringLiteral("checkbox-unchecked");
    static inline const QString FIREWORKS = QStringLiteral("fireworks");
    static inline const QString ICON_BOOK = QStringLiteral("icon-book");
    static inline const QString ICON_CLEAN = QStringLiteral("icon-clean");
    static inline const QString ICON_PASSWORD = QStringLiteral("icon-password");
    static inline const QString ICON_FEEDBACK = QStringLiteral("icon-feedback");
    static inline const QString ICON_MESSAGE = QStringLiteral("icon-message");
    static inline const QString ICON_PHONE = QStringLiteral("icon-phone");
    static inline const QString ICON_PROFILE = QStringLiteral("icon-profile");
    static inline const QString ICON_QQ = QStringLiteral("icon-qq");
    static inline const QString ICON_RANK = QStringLiteral("icon-rank");
    static inline const QString ICON_VERSION = QStringLiteral("icon-version");
    static inline const QString PLAY_UNLOGIN = QStringLiteral("play-unlogin");
    static inline const QString PROGRESS_FILL = QStringLiteral("progress-fill");
    static inline const QString PROGRESS_LEFT = QStringLiteral("progress-left");
    static inline const QString PROGRESS_RIGHT = QStringLiteral("progress-right");
    static inline const QString RECT_GRAY_DARK_ROUND = QStringLiteral("rect-gray-dark-round");
    static inline const QString RECT_GRAY_LIGHT_BORDER = QStringLiteral("rect-gray-light-border");
    static inline const QString RECT_GREEN_DARK_ROUND_SMALL = QStringLiteral("rect-green-dark-round-small");
    static inline const QString RECT_GREEN_LIGHT = QStringLiteral("rect-green-light");
    static inline const QString SHARE_QZONE = QStringLiteral("share-qzone");
    static inline const QString SHARE_WECHAT = QStringLiteral("share-wechat");
    static inline const QString SLIDER_OFF = QStringLiteral("slider-off");
    static inline const QString SLIDER_ON = QStringLiteral("slider-on");
    static inline const QString LOAD_PRO = QStringLiteral("load-pro");
    static inline const QString PLAY_GREEN = QStringLiteral("play-green");
    static inline const QString TESSALY_CHOOSEBOOK_SELECTED = QStringLiteral("tessaly_choosebook-selected");
    static inline const QString TESSALY_CHOOSEBOOK_UNSELECTED = QStringLiteral("tessaly_choosebook-unselected");
    static inline const QString TESSALY_PROGRESS_FILL = QStringLiteral("tessaly_progress-fill");
    static inline const QString TESSALY_UNIT_BG_AVAILABLE = QStringLiteral("tessaly_unit-bg-available");
    static inline const QString TESSALY_UNIT_BG_UNAVAILABLE = QStringLiteral("tessaly_unit-bg-unavailable");
    static inline const QString TESSALY_UNIT_LOCK = QStringLiteral("tessaly_unit-lock");
    // The marker of a picker's chosen cell, cut with the centre (10, 0, 30, 80).
    static inline const QString PICKER_CHOSEN = QStringLiteral("picker-chosen");

    static void init();
    static bool isReady();
    static std::unique_ptr<platform::Image> getImage(const QString& name);
    static std::unique_ptr<platform::Scale9Image> getScale9Image(const QString& name, const QRectF& centre);
    static std::unique_ptr<platform::Scale3Image> getScale3Image(const QString& name, double first, double second,
                                                                 const QString& direction = QStringLiteral("horizontal"));
    static platform::TextureAtlas* atlas();
};

}  // namespace app
