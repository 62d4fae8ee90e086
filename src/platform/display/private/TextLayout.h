#pragma once

#include <QString>

#include "platform/display/StyleSheet.h"
#include "platform/display/TextFormat.h"

class QTextDocument;

namespace platform {

// Fills a document from a text field's text. HTML takes the subset the app writes: span (class),
// font (color, size, face), p (align, class), b, strong, i, em, u, a, br and the character entities;
// unknown tags are skipped with their content kept. Nested spans combine their classes.
void fillDocument(QTextDocument& document, const QString& text, bool html, const TextFormat& base,
                  const StyleSheet* styleSheet, const QString& defaultFamily);

}  // namespace platform
