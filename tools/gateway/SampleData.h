#pragma once

#include <QString>

namespace gateway {

class GatewayService;

// Seeds accounts, schools, classes, practice logs, remarks and the version answer from a JSON file.
// Schools name their region by names, found in the seeded region table when regionsDb is given
// (the app's data_primary.db), else in the file's own small region list.
bool seedSample(GatewayService& service, const QString& samplePath, const QString& regionsDb, QString* error);

}  // namespace gateway
