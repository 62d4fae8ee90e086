#include "util/speech/SpeechText.h"

#include <QXmlStreamReader>

#include "util/Util.h"
#include "utils/StringUtil.h"

namespace app {

namespace {
// A word score as given, decimals kept, within 0 to 10 ("nan" and other non-numbers are 0).
double wordScoreOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !(value > 0)) return 0;
    return std::min(value, 10.0);
}

QString rootName(const QString& text) {
    QXmlStreamReader xml(text);
    if (xml.readNextStartElement()) return xml.attributes().value(QLatin1String("name")).toString();
    return {};
}

// The "number" children of "arguments" and the word scores of its "array"; false on a broken text.
bool readScores(const QString& text, QStringList& numbers, QList<double>& wordScores) {
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement()) return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("arguments")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("number")) {
                numbers.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
            } else if (xml.name() == QLatin1String("array")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("property")) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    // A property without its number counts as a word scored 0.
                    double score = 0;
                    while (xml.readNextStartElement()) {
                        if (xml.name() == QLatin1String("number"))
                            score = wordScoreOf(xml.readElementText(QXmlStreamReader::IncludeChildElements));
                        else
                            xml.skipCurrentElement();
                    }
                    wordScores.append(score);
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    return !xml.hasError();
}

QString fontname(const QString& inner) {
    return QStringLiteral("<span class='fontname'>") + inner + "</span>";
}
}  // namespace

QString SpeechText::escapeXml(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&apos;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString SpeechText::request(const QString& expected) {
    const QStringList alternatives = expected.split('|');
    const auto string = [](const QString& text) {
        return QStringLiteral("<string>") + escapeXml(StringUtil::filter(text)) + QStringLiteral("</string>");
    };
    if (alternatives.size() == 1)
        return QStringLiteral("<invoke name=\"%1\" returntype=\"xml\"><arguments><number>10</number>")
                   .arg(ONE_SENTENCE) +
               string(alternatives.first()) + QStringLiteral("</arguments></invoke>");

    QString text =
        QStringLiteral("<invoke name=\"%1\" returntype=\"xml\"><arguments><number>10</number><array>")
            .arg(MULTIPLE_CHOICE);
    for (qsizetype i = 0; i < alternatives.size(); ++i)
        text += QStringLiteral("<property id=\"%1\">").arg(i) + string(alternatives[i]) +
                QStringLiteral("</property>");
    return text + QStringLiteral("</array></arguments></invoke>");
}

SpeechResult SpeechText::read(const std::optional<QString>& text) {
    SpeechResult result;
    if (text && text->contains(RECORD_END)) {
        result.status = SpeechResult::Status::Interim;
        return result;
    }
    if (!text || text->isEmpty()) return result;

    result.name = rootName(*text);
    result.multipleChoice = text->contains(MULTI_CHOICE_DONE);
    result.status = SpeechResult::Status::Failure;
    const bool done = text->contains(ONE_SENTENCE_DONE) || result.multipleChoice;
    if (!done || !text->contains(QLatin1String("array"))) {
        debug(QStringLiteral("speech result not scored: %1").arg(result.name));
        return result;
    }
    QStringList numbers;
    QList<double> wordScores;
    if (!readScores(*text, numbers, wordScores)) {
        debug(QStringLiteral("speech result unreadable: %1").arg(result.name));
        return result;
    }
    result.status = SpeechResult::Status::Done;
    // Colours take the whole part of a word's score.
    for (double score : wordScores) result.wordScores.append(static_cast<int>(score));
    if (result.multipleChoice && numbers.size() >= 2) {
        bool ok = false;
        const double index = numbers[1].toDouble(&ok);
        result.alternative = ok && index > -1 && index < 1e9 ? static_cast<int>(index) : -1;
    }
    // The mean of the scores as given, times 10, and only then cut to a whole number.
    double sum = 0;
    for (double score : wordScores) sum += score;
    const double mean = wordScores.isEmpty() ? 0 : sum * 10 / static_cast<double>(wordScores.size());
    result.score = std::clamp(static_cast<int>(mean + 1e-9), 0, 100);
    return result;
}

SpeechResult SpeechText::timedOut() {
    SpeechResult result;
    result.status = SpeechResult::Status::Failure;
    result.timedOut = true;
    return result;
}

QString SpeechText::wordColor(int wordScore) {
    if (wordScore >= 8) return QStringLiteral("green");
    if (wordScore >= 6) return QStringLiteral("blue");
    return QStringLiteral("red");
}

QStringList SpeechText::words(const QString& text) {
    QStringList words;
    for (const QString& item : text.split(' ')) {
        if (item.isEmpty() || item == "?" || item == "!" || item == "," || item == ".") continue;
        words.append(item);
    }
    return words;
}

QString SpeechText::colorSentence(const QString& text, const SpeechResult& result) {
    if (result.status != SpeechResult::Status::Done) return fontname(text.toHtmlEscaped());
    QString sentence = text;
    if (result.multipleChoice) {
        const QStringList alternatives = text.split('|');
        if (result.alternative < 0 || result.alternative >= alternatives.size()) {
            debug(QStringLiteral("speech result names no alternative: %1").arg(result.alternative));
            return fontname(text.toHtmlEscaped());
        }
        sentence = alternatives[result.alternative];
    }
    const QStringList list = words(sentence);
    if (list.isEmpty()) return fontname(sentence.toHtmlEscaped());
    QString colored;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int score = i < result.wordScores.size() ? result.wordScores[i] : 0;
        colored +=
            QStringLiteral("<span class='%1'>%2 </span>").arg(wordColor(score), list[i].toHtmlEscaped());
    }
    return fontname(colored);
}

}  // namespace app
