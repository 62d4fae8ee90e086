#pragma once

#include <QString>

#include "manager/UiManager.h"

namespace app {

class ExpandConfig final {
public:
    ExpandConfig() = delete;

    static inline const QString ExpandId = QStringLiteral("com.quorbel.Expand.ExpandFlexExtension");
    // Analytics application keys are settings; these are the values the builds ship with.
    static inline QString AnalyticsIdSenior = QStringLiteral("54a2b3c4d5e6f708192a3b4c");
    static inline QString AnalyticsIdPrimary = QStringLiteral("55b3c4d5e6f708192a3b4c5d");
    static QString AnalyticsId() { return UiManager::isOrvaneAPP() ? AnalyticsIdSenior : AnalyticsIdPrimary; }
    static inline const QString AnalyticsChannelIdAnroid = QStringLiteral("default");
    static inline const QString AnalyticsChannelIdiOS = QStringLiteral("appstore");
    static inline const QString Analytics_Start = QStringLiteral("StartAnalytics");
    static inline const QString Analytics_Start_Start = QStringLiteral("start");
};

}  // namespace app
