#pragma once

#include <QString>

namespace platform {
class DisplayObject;
}

namespace app {

// The one modal popup layer and one show function per popup.
class PopupManager final {
public:
    PopupManager() = delete;

    static void init(platform::DisplayObject* stage);

    static void netWorkPopup();
    static void showSynchronizeSuccessPopup();
    static void showSynchronizeFailurePopup();
    static void showSynchronizeOutTimePopup();
    static void showSpacePopup();
    static void showPasswordSuccessPopup();
    static void showClassSuccessPopup();
    static void showAndroidMicrophonePopup();
    static void showIosMicrophonePopup();
    static void showRecordTipPopup();
    static void showLoginPopup();
    static void showCleanPopup();
    static void showLoadingPopup();
    static void hideLoadingPopup();
    static void showWaitingPopup(const QString& msg = QStringLiteral("正在查询..."), bool isShowOverTime = true);
    static void showPasswordPopup();
    static void showChangeClassLoadingPopup();
    static void hideChangeClassLoadingPopup();
};

}  // namespace app
