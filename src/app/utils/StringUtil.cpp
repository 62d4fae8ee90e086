#include "utils/StringUtil.h"

namespace app {

QString StringUtil::trim(const QString& text, const QString& character) {
    QString result = text;
    if (!character.isEmpty()) {
        const QChar c = character.at(0);
        qsizetype begin = 0;
        while (begin < result.size() && result.at(begin) == c) ++begin;
        qsizetype end = result.size();
        while (end > begin && result.at(end - 1) == c) --end;
        result = result.mid(begin, end - begin);
    }
    result.remove('\t').remove('\n').remove('\r');
    return result;
}

QString StringUtil::filter(const QString& text) {
    static const QString punctuation = QStringLiteral(".,?!;:\"()");
    QString spaced = text;
    for (QChar& c : spaced)
        if (punctuation.contains(c)) c = ' ';

    // A run of white space between two non-blank characters becomes one space; runs at the ends stay.
    QString collapsed;
    collapsed.reserve(spaced.size());
    const qsizetype n = spaced.size();
    qsizetype i = 0;
    while (i < n) {
        if (!spaced.at(i).isSpace()) {
            collapsed += spaced.at(i++);
            continue;
        }
        qsizetype runEnd = i;
        while (runEnd < n && spaced.at(runEnd).isSpace()) ++runEnd;
        if (i > 0 && runEnd < n)
            collapsed += ' ';
        else
            collapsed += spaced.mid(i, runEnd - i);
        i = runEnd;
    }
    return trim(collapsed, QStringLiteral(" "));
}

}  // namespace app
