#pragma once

#include <QString>
#include <functional>

namespace platform {

// Diagnostic lines in two kinds. Events (warnings and the app's notable steps) go to the console
// and the log file; details (statement texts, per-call lines) go to the log file, and to the
// console only when verbose. Where nothing takes details (a phone without a log file) a detail
// line is dropped at once. Never pass a password here.
void log(const QString& line);
void logDetail(const QString& line);

// Verbose: details on the console too. Code that would build a large text (rows as JSON) only for
// a detail line builds it only when verbose.
bool isVerbose();
void setVerbose(bool verbose);

// Appends every line to this file from now on; an empty path closes it. False when it cannot be
// opened (lines then go to the console only).
bool setLogFile(const QString& path);

// Tests capture every line of both kinds; nullptr restores the console and the file.
void setLogSink(std::function<void(const QString&)> sink);

}  // namespace platform
