#include "view/ProfileScreen.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/Header.h"
#include "platform/ui/TextInput.h"

#include "controller/ProfileController.h"
#include "manager/PopupManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"

namespace app {

ProfileScreen::ProfileScreen() {
    setScale(UiManager::scale);
}

ProfileScreen::~ProfileScreen() = default;

void ProfileScreen::onFirstAddedToStage() {
    _controller = std::make_unique<ProfileController>();
    AccountParts::recordScreen(ScreenManager::PROFILE_SCREEN, *_controller);

    addChild(AccountParts::background(TextureManager::RECT_GRAY_LIGHT));
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    auto back = AccountParts::backArrow();
    AccountParts::onTap(back.get(), [this] { onBack(); });
    left.push_back(std::move(back));
    addChild(AccountParts::header(QStringLiteral("个人资料"), true, std::move(left)));

    platform::Sprite* nameRow = addRow(0, TextureManager::TESSALY_ICON_ABOUTUS, QStringLiteral("用户名："));
    auto* username =
        nameRow->addChild(UiManager::getTextField(StateManager::username.value_or(QString()), 250, 0, 0, 0,
                                                  UiManager::BLACK, UiManager::FONT_SIZE_NORMAL));
    username->setY((ROW_HEIGHT - username->height()) / 2);
    username->setName(QStringLiteral("usernameText"));

    platform::Sprite* realRow = addRow(1, TextureManager::TESSALY_ICON_PROFILE, QStringLiteral("真实姓名："));
    // The input's own box, so that the name reads as something to edit.
    _realname = realRow->addChild(UiManager::getTextInput(TextureManager::getImage(TextureManager::INPUT_BG), 250,
                                                          (ROW_HEIGHT - NAME_BOX_HEIGHT) / 2, 370, NAME_BOX_HEIGHT,
                                                          0x333333, UiManager::FONT_SIZE_NORMAL));
    _realname->setName(QStringLiteral("realnameInput"));
    _realname->setText(StateManager::realname.value_or(QString()));
    AccountParts::onTap(realRow, [this] { _realname->setFocus(); });

    platform::Sprite* passwordRow =
        addRow(2, TextureManager::TESSALY_ICON_PASSWORD, QStringLiteral("修改密码"));
    AccountParts::onTap(passwordRow, [] { PopupManager::showPasswordPopup(); });

    UiManager::hideMenu();
}

platform::Sprite* ProfileScreen::addRow(int index, const QString& icon, const QString& label) {
    auto* row = addChild(new platform::Sprite());
    row->setName(QStringLiteral("profileRow_%1").arg(index + 1));
    row->setY(UiManager::HEAD_HEIGHT + index * ROW_HEIGHT);
    // A white face with a grey line between rows.
    row->addChild(new platform::Quad(UiManager::WIDTH, ROW_HEIGHT - 2, UiManager::WHITE));
    auto image = TextureManager::getImage(icon);
    image->setPosition(20, (ROW_HEIGHT - image->height()) / 2);
    row->addChild(std::move(image));
    auto* text = row->addChild(
        UiManager::getTextField(label, 88, 0, 0, 0, UiManager::BLACK, UiManager::FONT_SIZE_NORMAL));
    text->setY((ROW_HEIGHT - text->height()) / 2);
    return row;
}

void ProfileScreen::onBack() {
    // One name change per visit: the back button stops reacting once it has been tapped.
    if (_leaving) return;
    _leaving = true;
    _controller->updateStudentData(_realname->text());
}

void ProfileScreen::dispose() {
    if (_controller) _controller->dispose();
    _controller.reset();
    Sprite::dispose();
}

}  // namespace app
