#include "manager/PopupManager.h"

#include "util/Util.h"

namespace app {

// The popup layer itself lands with its own views; until then each popup only leaves a line.
void PopupManager::init(platform::DisplayObject*) {}
void PopupManager::netWorkPopup() { debug(QStringLiteral("popup: 请打开网络连接！")); }
void PopupManager::showSynchronizeSuccessPopup() { debug(QStringLiteral("popup: 数据同步成功！")); }
void PopupManager::showSynchronizeFailurePopup() { debug(QStringLiteral("popup: 数据同步失败！")); }
void PopupManager::showSynchronizeOutTimePopup() { debug(QStringLiteral("popup: 同步超时，请确认网络畅通再试。")); }
void PopupManager::showSpacePopup() { debug(QStringLiteral("popup: 存储空间不足，请先清理空间！")); }
void PopupManager::showPasswordSuccessPopup() { debug(QStringLiteral("popup: 修改密码成功")); }
void PopupManager::showClassSuccessPopup() { debug(QStringLiteral("popup: 你已成功加入班级！")); }
void PopupManager::showAndroidMicrophonePopup() { debug(QStringLiteral("popup: microphone help")); }
void PopupManager::showIosMicrophonePopup() { debug(QStringLiteral("popup: microphone help")); }
void PopupManager::showRecordTipPopup() { debug(QStringLiteral("popup: recording tips")); }
void PopupManager::showLoginPopup() { debug(QStringLiteral("popup: 您尚未登录，请先登录。")); }
void PopupManager::showCleanPopup() { debug(QStringLiteral("popup: 确定要清空音频吗？")); }
void PopupManager::showLoadingPopup() { debug(QStringLiteral("popup: 同步需要一会儿，请耐心等待")); }
void PopupManager::hideLoadingPopup() {}
void PopupManager::showWaitingPopup(const QString& msg, bool) { debug("popup: " + msg); }
void PopupManager::showPasswordPopup() {}
void PopupManager::showChangeClassLoadingPopup() {}
void PopupManager::hideChangeClassLoadingPopup() {}

}  // namespace app
