#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "platform/display/TextFormat.h"

namespace platform {

// What one style class sets; the properties it leaves empty keep the enclosing text's values.
// Alignment and leading apply to the whole paragraph the span stands in.
struct TextStyle {
    std::optional<QString> font;
    std::optional<double> size;
    std::optional<quint32> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;
    std::optional<double> leading;

    void applyTo(TextFormat& format) const;
};

// Named style classes for HTML text: <span class="red"> takes the class "red" (or ".red").
class StyleSheet final {
public:
    void setStyle(const QString& className, const TextStyle& style);
    const TextStyle* style(const QString& className) const;  // nullptr when unknown
    bool isEmpty() const { return _styles.isEmpty(); }

private:
    QHash<QString, TextStyle> _styles;
};

}  // namespace platform
