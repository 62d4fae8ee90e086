#include "view/account/AccountParts.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Header.h"
#include "platform/ui/TextInput.h"

#include "ane/Network.h"
#include "controller/ControllerBase.h"
#include "core/Vistor.h"
#include "manager/PopupManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

namespace {
constexpr double kFormX = 90;
constexpr double kFormWidth = 460;
constexpr double kFormHeight = 68;
constexpr quint32 kBackBlockColor = 0x2A9EC3;
constexpr quint32 kTypedColor = 0x333333;
}  // namespace

double AccountParts::designHeight() {
    return UiManager::HEIGHT + UiManager::offetHeight;
}

// The plain colour regions are stretched whole: slices would leave seams at their edges.
std::unique_ptr<platform::DisplayObject> AccountParts::background(const QString& region, double alpha) {
    auto image = TextureManager::getImage(region);
    image->setSize(UiManager::WIDTH, designHeight());
    image->setAlpha(alpha);
    image->setName(QStringLiteral("background"));
    return image;
}

platform::TextFormat AccountParts::titleFormat() {
    platform::TextFormat format;
    format.font = UiManager::font;
    format.size = UiManager::FONT_SIZE_BIG;
    format.color = UiManager::WHITE;
    format.bold = true;
    return format;
}

std::unique_ptr<platform::Header> AccountParts::header(
    const QString& title, bool darkBar, std::vector<std::unique_ptr<platform::DisplayObject>> left,
    std::vector<std::unique_ptr<platform::DisplayObject>> right) {
    std::unique_ptr<platform::DisplayObject> bar;
    if (darkBar) bar = TextureManager::getImage(TextureManager::TESSALY_RECT_BLUE_DARK);
    auto header =
        UiManager::getCommonHeader(std::move(bar), title, titleFormat(), std::move(left), std::move(right));
    header->setName(QStringLiteral("header"));
    return header;
}

std::unique_ptr<platform::Image> AccountParts::backArrow() {
    auto arrow = TextureManager::getImage(TextureManager::TESSALY_BACK);
    arrow->setName(QStringLiteral("backButton"));
    return arrow;
}

std::unique_ptr<platform::Sprite> AccountParts::backBlock() {
    auto block = std::make_unique<platform::Sprite>();
    block->setName(QStringLiteral("backButton"));
    block->addChild(new platform::Quad(130, UiManager::HEAD_HEIGHT, kBackBlockColor));
    auto arrow = TextureManager::getImage(TextureManager::TESSALY_BACK);
    arrow->setPosition((130 - arrow->width()) / 2, 20);
    block->addChild(std::move(arrow));
    return block;
}

std::unique_ptr<platform::Image> AccountParts::loginPicture() {
    auto picture =
        platform::Image::fromFile(platform::Storage::installPath(QStringLiteral("assets/login_bg.png")));
    picture->setPosition((UiManager::WIDTH - picture->width()) / 2, UiManager::HEAD_HEIGHT);
    picture->setName(QStringLiteral("loginPicture"));
    return picture;
}

std::unique_ptr<platform::TextInput> AccountParts::formInput(const QString& prompt, double y, bool password) {
    return UiManager::getTextInput(TextureManager::getImage(TextureManager::INPUT_BG), kFormX, y, kFormWidth,
                                   kFormHeight, kTypedColor, UiManager::FONT_SIZE_NORMAL, prompt, 15,
                                   password);
}

std::unique_ptr<platform::Button> AccountParts::formButton(const QString& label, double y, bool onDark) {
    // On the dark-blue forms the dark face would vanish: the light one is the face at rest there.
    const QString& dark = TextureManager::TESSALY_BTN_BG_BLUE_DARK;
    const QString& light = TextureManager::TESSALY_BTN_BG_BLUE_LIGHT;
    return UiManager::getButton(label, kFormX, y, kFormWidth, kFormHeight, UiManager::WHITE,
                                UiManager::FONT_SIZE_NORMAL,
                                TextureManager::getScale3Image(onDark ? light : dark, 30, 260),
                                TextureManager::getScale3Image(onDark ? dark : light, 30, 260));
}

std::unique_ptr<platform::TextField> AccountParts::messageLine(double y) {
    auto line =
        UiManager::getTextField({}, 0, y, UiManager::WIDTH, 0, UiManager::RED, UiManager::FONT_SIZE_NORMAL,
                                false, false, false, QStringLiteral("center"));
    line->setName(QStringLiteral("messageLine"));
    return line;
}

void AccountParts::onTap(platform::DisplayObject* view, std::function<void()> action) {
    view->addTouchListener([view, action = std::move(action)](platform::TouchEvent& event) {
        if (UiManager::isClick(view, event)) action();
    });
}

void AccountParts::onTouchEndOpen(platform::DisplayObject* view, const QString& screenId) {
    view->addTouchListener([view, screenId](platform::TouchEvent& event) {
        if (!event.touch(view, platform::TouchPhase::Ended)) return;
        if (Network::isConnected())
            ScreenManager::gotoScreen(screenId);
        else
            PopupManager::netWorkPopup();
    });
}

void AccountParts::recordScreen(const QString& screenId, ControllerBase& controller) {
    if (Vistor::screenPathManager) Vistor::screenPathManager->creatScreenQueue(screenId);
    controller.updateScreenState(StateManager::currentScreen.value_or(QString()), screenId);
}

}  // namespace app
