/*
 * Builds three text files in memory and returns their bytes; saving them is left to the caller.
 * The screen table becomes XML, while the phone list feeds both the phone set and the grammar, so
 * one change to that list alters two files. The order of either list is carried into the output.
 */
#include "TextResources.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace atlas::text {

namespace {

// Known screen sizes in the order start-up matches them; 1200 x 1848 is listed twice on purpose and
// 320 x 480 (index 4) is the fallback.
constexpr int kScreens[][2] = {
    {640, 960},   {640, 1136},  {768, 1024},  {1536, 2048}, {320, 480},   {480, 800},   {480, 854},
    {540, 960},   {600, 976},   {720, 1280},  {1080, 1920}, {1440, 2560}, {1080, 1776}, {800, 1232},
    {768, 976},   {540, 888},   {800, 1216},  {1200, 1848}, {1536, 1952}, {1080, 1800}, {1200, 1824},
    {600, 1024},  {800, 1280},  {1200, 1920}, {720, 1184},  {750, 1334},  {1200, 1848}, {1080, 1824},
    {1152, 1920}, {1440, 2392}, {1600, 2500}, {480, 728},   {480, 764},   {480, 782},   {480, 815},
    {480, 960},   {540, 894},   {600, 752},   {600, 952},   {600, 982},   {720, 1208},  {720, 1232},
    {768, 1184},  {800, 1205},  {800, 1220},  {1600, 2560},
};

// Built on the first call and shared from then on. The position of a phone fixes its state in the
// grammar: AA, at 0, gets state 2 and ZH, at 38, gets state 40.
const QStringList& phones() {
    static const QStringList list = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                     "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                     "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                     "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};
    return list;
}

}  // namespace

QByteArray resolutionTable() {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("data");
    for (const auto& screen : kScreens) {
        // The attributes attach to the element just opened, so they must follow it directly. The
        // first entry gives name 640_960, width 640 and height 960; a repeated size is written
        // again.
        xml.writeEmptyElement("item");
        xml.writeAttribute("name", QStringLiteral("%1_%2").arg(screen[0]).arg(screen[1]));
        xml.writeAttribute("width", QString::number(screen[0]));
        xml.writeAttribute("height", QString::number(screen[1]));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray phoneSet() {
    QByteArray out;
    for (const QString& phone : phones()) {
        // Each phone is mapped to itself, as in AA, tab, AA. The names are plain ASCII, so Latin-1
        // loses nothing.
        out += (phone + '\t' + phone + '\n').toLatin1();
    }
    return out;
}

// One phone or silence, each equally likely, then the end of the utterance. States: 0 start, 1 entry,
// 2 to 41 one per alternative, 42 after the alternative, 43 final.
QByteArray phoneGrammar() {
    // A copy, so that the silence entry stays out of the shared list and of the phone set.
    QStringList alternatives = phones();
    alternatives << "<sil>";
    const int joinState = 2 + int(alternatives.size());
    const int finalState = joinState + 1;
    // States count from 0, so their number is one more than the last: 39 phones and silence make
    // 40 alternatives, join state 42, final state 43 and 44 states.
    QStringList lines = {"FSG_BEGIN phones", QStringLiteral("NUM_STATES %1").arg(finalState + 1),
                         "START_STATE 0", QStringLiteral("FINAL_STATE %1").arg(finalState),
                         "TRANSITION 0 1 1.0"};
    for (int i = 0; i < alternatives.size(); ++i) {
        // 0.025 is 1 / 40 written out. It does not follow the list, so adding or dropping a phone
        // means changing it too.
        lines << QStringLiteral("TRANSITION 1 %1 0.025 %2").arg(2 + i).arg(alternatives[i]);
    }
    for (int i = 0; i < alternatives.size(); ++i) {
        lines << QStringLiteral("TRANSITION %1 %2 1.0").arg(2 + i).arg(joinState);
    }
    lines << QStringLiteral("TRANSITION %1 %2 1.0 </s>").arg(joinState).arg(finalState) << "FSG_END";
    return (lines.join('\n') + '\n').toLatin1();
}

}  // namespace atlas::text
