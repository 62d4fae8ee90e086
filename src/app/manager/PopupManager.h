#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Complete types: the button factories hand out owned buttons that callers destroy.
#include "platform/display/DisplayObject.h"
#include "platform/ui/Button.h"

namespace platform {
class Sprite;
}  // namespace platform

namespace app {

class Popup;
class PopupController;

// The one modal popup layer above every screen, and one show function per popup. Each show function
// builds a new Popup, puts it on top of the layer and makes the layer visible; closing a popup hides
// the layer and so discards every popup on it. Every shown popup leaves the log line "popup: " and
// its message (line breaks as spaces).
class PopupManager final {
public:
    PopupManager() = delete;

    static constexpr int MESSAGE = 0;
    static constexpr int PROGRESS = 1;
    static constexpr int PASSWORD = 2;

    static inline const QString LAYER_NAME = QStringLiteral("PopUpManager_container");
    static inline const QString WAITING_NAME = QStringLiteral("waiting_Popup");
    // Shown in the microphone help of each edition.
    static inline const QString SENIOR_TITLE = QStringLiteral("Talvenix");
    static inline const QString PRIMARY_TITLE = QStringLiteral("Briscan");
    // The customer-service telephone number that the Android microphone help gives (a setting).
    static inline QString customerServicePhone = QStringLiteral("400-000-0000");
    static constexpr int WAITING_TIMEOUT_MS = 10000;

    // The remote operations that the popups start, in one place so that tests can answer them.
    struct Remote {
        std::function<bool()> hasOpenCall;
        std::function<void()> closeOpenCall;
        // Returns the call's id, 0 when nothing was sent.
        std::function<std::uint64_t(int studentId, const QString& oldPassword, const QString& newPassword)>
            resetPassword;
        std::function<bool(std::uint64_t call)> isOpen;
        std::function<void(int studentId, int provinceId, int cityId, int countyId, int schoolId,
                           const QString& schoolName)>
            setUserSchoolInfo;
        std::function<void(int studentId, int gradeId, int classNo, const QString& className)> setClassInfo;
    };
    static Remote serviceRemote();  // the operations of ServiceManager
    static Remote& remote();        // what the popups call: serviceRemote() unless a test replaced it

    // Builds the layer with its dimmer, the exit-toast layer above it and the popup controller, and
    // draws the platform's toast on the toast layer.
    static void init(platform::DisplayObject* stage);

    static platform::Sprite* layer();
    static platform::Sprite* toastLayer();
    static PopupController* controller();

    // Showing, closing and hiding. A popup handler may close the popup it belongs to.
    static Popup* showPopup(std::unique_ptr<Popup> popup);
    static void closePopup(Popup* popup);  // closes it and hides the layer; a closed popup is ignored
    // Hides the layer and discards every popup on it (the pickers' back key).
    static void closeAllPopups();

    using Handler = std::function<void(Popup& popup)>;

    // Builders: they build and do not show.
    static std::unique_ptr<Popup> getMsgPopup(const QString& msg, double width = 560, double height = 244,
                                              std::optional<QPointF> position = {});
    static std::unique_ptr<Popup> getConfirmPopup(const QString& msg, Handler confirm, Handler cancel);
    static std::unique_ptr<Popup> getConfirmContinueTestPopup(const QString& msg, Handler confirm,
                                                              Handler cancel);
    static std::unique_ptr<Popup> getChooseConfirmPopup(const QString& msg, Handler confirm, Handler cancel);
    static std::unique_ptr<Popup> getLoadingPopup(const QString& text);
    // The two button styles of every popup, 68 high.
    static std::unique_ptr<platform::Button> blueButton(const QString& label, double width, double x,
                                                        double y);
    static std::unique_ptr<platform::Button> outlineButton(const QString& label, double width, double x,
                                                           double y);

    // Message popups.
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
    static void showMicrophonePopup();
    static void showResourceErrorPopup();

    static void showLoginPopup();
    static void showCleanPopup();
    static void showLoadingPopup();
    // Cancels the waiting guard and hides the layer with every popup on it.
    static void hideLoadingPopup();
    // Shows the waiting popup and starts its guard: 10 s later a call still open is closed, the layer
    // hidden and, with isShowOverTime, "网络超时，请重新尝试！" shown. A new guard replaces the old one.
    static void showWaitingPopup(const QString& msg = QStringLiteral("正在查询..."),
                                 bool isShowOverTime = true);
    // Cancels the guard and takes only the waiting popup off, for a call whose form stays open.
    static void dismissWaitingPopup();
    // The waiting popup alone, for a caller that guards its call itself.
    static void showWaitingOnly(const QString& msg);
    // "网络超时，请重新尝试！": a call that got no answer, in time or at all.
    static void showOverTimePopup();
    // A message popup with its "确定", for a text of the service.
    static void showMessagePopup(const QString& msg);
    static inline const QString OVER_TIME = QStringLiteral("网络超时，请重新尝试！");
    static bool isWaitingGuardPending();
    static void showPasswordPopup();
    static void showChangeClassLoadingPopup();
    static void hideChangeClassLoadingPopup();
    // The short dark exit toast just above the tab bar, gone after ms milliseconds.
    static void androidBackPopup(int ms);
    static void showToast(const QString& msg, int ms);

    // Downloads.
    static void showDownloadPopup();
    static Popup* showDownloadProgressPopup();
    static Popup* ShowDownloadSuccessPopup();
    static void showDowloadFailurePopup();

    // Tests.
    static void showRedoTestPopup(int testId);
    static void continueTestPopup(int testId);
    static void quitTestPopup(int testId, int pageIdx);

    // School and class choice.
    static void showChooseSchoolPopup(int provinceId, int cityId, int countyId, int schoolId,
                                      const QString& schoolName);
    static void showChooseClassPopup(int gradeId, int classId, const QString& className);

private:
    // The clean-audio confirmation's work: every folder in resource/ and every file in record/.
    static void cleanAudio();
};

}  // namespace app
