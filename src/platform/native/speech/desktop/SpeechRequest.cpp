#include "platform/native/speech/desktop/SpeechRequest.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace platform {

SpeechRequest SpeechRequest::parse(const QString& text) {
    SpeechRequest request;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("invoke")) return request;
    const auto name = xml.attributes().value(QLatin1String("name"));
    request.multipleChoice = name == QLatin1String("SpMultipleChoice");
    if (!request.multipleChoice && name != QLatin1String("SpAnalyzeOneSentence")) return request;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("string"))
            request.alternatives.append(xml.readElementText().split(blanks, Qt::SkipEmptyParts));
    }
    request.valid = !xml.hasError() && !request.alternatives.isEmpty();
    return request;
}

QString SpeechRequest::doneText(int alternative, const QList<double>& wordScores) const {
    QString array = QStringLiteral("<array>");
    for (qsizetype i = 0; i < wordScores.size(); ++i)
        array += QStringLiteral("<property id=\"%1\"><number>%2</number></property>")
                     .arg(i)
                     .arg(QString::number(wordScores[i], 'g', 4));
    array += QStringLiteral("</array>");
    if (!multipleChoice)
        return QStringLiteral(
                   "<invoke name=\"SpAnalyzeOneSentenceDone\" returntype=\"xml\"><arguments><number>10</number>") +
               array + QStringLiteral("</arguments></invoke>");
    return QStringLiteral(
               "<invoke name=\"SpMultiChoiceDone\" returntype=\"xml\"><arguments><number>10</number>"
               "<number>%1</number>")
               .arg(alternative) +
           array + QStringLiteral("</arguments></invoke>");
}

}  // namespace platform
