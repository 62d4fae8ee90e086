#pragma once

#include "event/BusEvent.h"

namespace app {

// Results of a social-login component that this build does not carry; nothing sends them.
class AneEvent final : public BusEventOf<AneEvent> {
public:
    using BusEventOf::BusEventOf;

    static inline const QString SHARESDK_AUTHORIZE_COMPLETE = QStringLiteral("shareSdkAuthorizeComplete");
    static inline const QString SHARESDK_USERINFO_COMPLETE = QStringLiteral("shareSdkUserInfoComplete");
    static inline const QString SHARESDK_SHARE_COMPLETE = QStringLiteral("shareSdkShareComplete");
    static inline const QString SHARESDK_AUTHORIZE_ERROR = QStringLiteral("shareSdkAuthorizeError");
    static inline const QString SHARESDK_USERINFO_ERROR = QStringLiteral("shareSdkUserInfoError");
    static inline const QString SHARESDK_SHARE_ERROR = QStringLiteral("shareSdkShareError");
    static inline const QString SHARESDK_AUTHORIZE_CANCEL = QStringLiteral("shareSdkAuthorizeCancel");
    static inline const QString SHARESDK_USERINFO_CANCEL = QStringLiteral("shareSdkUserInfoCancel");
    static inline const QString SHARESDK_SHARE_CANCEL = QStringLiteral("shareSdkShareCancel");
};

}  // namespace app
