#pragma once

#include <QByteArray>

// The packaged text resources: the table of known screen sizes and the speech engine's two model files.
namespace atlas::text {

QByteArray resolutionTable();
QByteArray phoneSet();
QByteArray phoneGrammar();

}  // namespace atlas::text
