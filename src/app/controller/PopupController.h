#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/display/WeakRef.h"
#include "platform/storage/ZipArchive.h"
#include "platform/time/Clock.h"

#include "controller/ControllerBase.h"
#include "events/Messager.h"

namespace platform {
class HttpDownload;
struct HttpDownloadResult;
class Unpacking;
}  // namespace platform

namespace app {

class Popup;

// The controller of the popup layer, made once by PopupManager::init: it sends the password change of
// the password form and runs the content download of the progress popup.
class PopupController final : public ControllerBase {
public:
    PopupController();
    ~PopupController() override;

    // Sends the change the form holds, behind the waiting popup. Success closes the form and shows
    // "修改密码成功"; a rejection writes its text into the form; a fault leaves the form as it was.
    void resetPassword(Popup* popup);

    // Content download of the current unit: asks the service for the package address, fetches the
    // package into resource/ with its progress in the popup, unpacks it into the unit folder and
    // announces "downloadUnzipComplete". A new download replaces a running one.
    void download(Popup* progressPopup);
    // The progress popup's cancel: before the address arrives the call is dropped, during the transfer
    // the transfer; nothing is then written, unpacked or announced.
    void stopDownload();
    bool isDownloading() const;
    bool isUnpacking() const { return _unpacking != nullptr; }

    // What a unit package may cost (settings): its unpacked size, the compression ratio of each entry
    // and the free space it must leave. A package over a limit fails like a damaged one.
    static platform::ZipArchive::Limits packageLimits();
    static void setPackageLimits(const platform::ZipArchive::Limits& limits);

    static constexpr std::int64_t STALL_MS = 30000;

    void dispose() override;

private:
    void onResetPasswordComplete(const BusEvent& event);
    void endPasswordCall();

    // Password change.
    platform::WeakRef<Popup> _passwordPopup;
    std::uint64_t _passwordCall = 0;
    platform::Timer _passwordWatch;  // notices a call that ended without an answer (a fault)
    platform::Timer _passwordGuard;  // gives the call up after the waiting popup's 10 s
    BusListeners _passwordListeners;

    // Content download.
    void onDownloadComplete(const BusEvent& event);
    void onTransferProgress(qint64 received, qint64 total);
    void onTransferFinished(const platform::HttpDownloadResult& result);
    void onUnpacked(const platform::ZipArchive::Result& unpacked);
    // The progress popup closes and the service's message, or "网络超时，请重新下载！", shows.
    void failDownload(const QString& why, const QString& message = {});
    void armStallGuard();
    void endDownload();

    // The progress popup may close while the transfer runs, so it is held weakly.
    platform::WeakRef<Popup> _downloadPopup;
    std::uint64_t _downloadCall = 0;
    std::unique_ptr<platform::HttpDownload> _transfer;
    std::unique_ptr<platform::Unpacking> _unpacking;  // off the app thread
    QString _unitFolder;   // resource/ + the unit folder name, fixed when the download starts
    QString _packagePath;  // the same with ".zip"
    bool _progressEnded = false;
    platform::Timer _downloadWatch;  // notices an address call that ended without an answer
    platform::Timer _stallGuard;     // a download that receives nothing for STALL_MS fails
    BusListeners _downloadListeners;
};

}  // namespace app
