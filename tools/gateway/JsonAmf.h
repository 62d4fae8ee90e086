#pragma once

#include <QJsonValue>

#include "platform/net/AmfValue.h"

namespace gateway {

// Members whose name says password are written as "***": the calls log may be printed by tests.
QJsonValue toJson(const platform::AmfValue& value);
// Whole numbers become integers, as the app sends its ids and counts.
platform::AmfValue fromJson(const QJsonValue& value);

}  // namespace gateway
