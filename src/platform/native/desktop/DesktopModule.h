#pragma once

#include <QStringList>

namespace platform {

// A library of the desktop build that brings a heavy dependency (Qt WebEngine, Qt Multimedia) the
// first frame does not need: it sits beside the app and is loaded when first used, never unloaded.
class DesktopModule final {
public:
    // Where a module of this base name is looked for: beside the app, then in the build's folder
    // (test programs and benches).
    static QStringList files(const QString& name);
    // The named function of the first of these files that exists; nullptr, with a log line
    // "<topic>: ...; <without>", when none exists or it does not load.
    static QFunctionPointer entry(const QStringList& files, const char* function, const QString& topic,
                                  const QString& without);
};

}  // namespace platform
