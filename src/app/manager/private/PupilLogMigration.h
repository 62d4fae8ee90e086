#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace app::migration {

// The practice logs of a database stored before they carried their pupil: each of the four tables that
// has no studentId column is rebuilt on the seeded schema (taken from the seeded database `seeded`),
// its rows given to the stored pupil `studentId`, and the recordings in `recordDir` that name no pupil
// are renamed to that pupil's. One transaction; false (logged) when it failed and nothing changed.
bool giveLogsToPupil(platform::Database& db, const QString& seeded, int studentId, const QString& recordDir);

}  // namespace app::migration
