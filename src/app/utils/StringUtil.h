#pragma once

#include <QString>

namespace app {

class StringUtil final {
public:
    StringUtil() = delete;

    // Strips the character from both ends, then deletes every tab, line feed and carriage return.
    static QString trim(const QString& text, const QString& character = QStringLiteral(" "));
    // Prepares a sentence for the speech engine: punctuation to spaces, inner blanks collapsed, trimmed.
    static QString filter(const QString& text);
};

}  // namespace app
