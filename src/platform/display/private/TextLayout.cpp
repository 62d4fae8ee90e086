#include "platform/display/private/TextLayout.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <vector>

namespace platform {

namespace {

struct Frame {
    QString tag;
    TextFormat format;
};

QTextCharFormat charFormat(const TextFormat& f, const QString& defaultFamily) {
    QFont font(f.font.isEmpty() ? defaultFamily : f.font);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(QColor::fromRgb(f.color & 0xFFFFFF));
    return format;
}

Qt::Alignment alignment(TextAlign align) {
    switch (align) {
        case TextAlign::Center:
            return Qt::AlignHCenter;
        case TextAlign::Right:
            return Qt::AlignRight;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

QString decodeEntities(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        qsizetype end = c == '&' ? text.indexOf(';', i) : -1;
        if (end < 0 || end - i > 10) {
            out += c;
            continue;
        }
        QStringView name = text.mid(i + 1, end - i - 1);
        char32_t code = 0;
        if (name == u"lt")
            code = '<';
        else if (name == u"gt")
            code = '>';
        else if (name == u"amp")
            code = '&';
        else if (name == u"quot")
            code = '"';
        else if (name == u"apos")
            code = '\'';
        else if (name == u"nbsp")
            code = 0xA0;
        else if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u"#"))
            code = name.mid(1).toUInt();
        if (code == 0) {
            out += c;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = end;
    }
    return out;
}

// Attributes of a tag body such as `span class='red'`.
QHash<QString, QString> attributes(QStringView body) {
    QHash<QString, QString> result;
    qsizetype i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && body[i].isSpace()) ++i;
    };
    while (i < body.size()) {
        skipSpace();
        qsizetype start = i;
        while (i < body.size() && !body[i].isSpace() && body[i] != '=') ++i;
        QString key = body.mid(start, i - start).toString().toLower();
        skipSpace();
        QString value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                QChar quote = body[i++];
                start = i;
                while (i < body.size() && body[i] != quote) ++i;
                value = body.mid(start, i - start).toString();
                ++i;
            } else {
                start = i;
                while (i < body.size() && !body[i].isSpace()) ++i;
                value = body.mid(start, i - start).toString();
            }
        }
        if (!key.isEmpty()) result.insert(key, decodeEntities(value));
    }
    return result;
}

std::optional<quint32> parseColor(const QString& text) {
    QString hex = text.trimmed();
    if (hex.startsWith('#'))
        hex = hex.mid(1);
    else if (hex.startsWith("0x", Qt::CaseInsensitive))
        hex = hex.mid(2);
    bool ok = false;
    quint32 value = hex.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return value & 0xFFFFFF;
}

class Builder {
public:
    Builder(QTextDocument& document, const TextFormat& base, const StyleSheet* sheet, QString family)
        : _cursor(&document), _base(base), _sheet(sheet), _family(std::move(family)) {
        _stack.push_back({QString(), base});
        startBlock(true);
    }

    void text(const QString& text) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
            if (i > start) insert(text.mid(start, i - start));
            if (i < text.size()) {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                startBlock(false);
            }
            start = i + 1;
        }
    }

    void tag(QStringView body) {
        bool closing = body.startsWith('/');
        if (closing) body = body.mid(1);
        bool selfClosing = body.endsWith('/');
        if (selfClosing) body.chop(1);
        qsizetype nameEnd = 0;
        while (nameEnd < body.size() && !body[nameEnd].isSpace()) ++nameEnd;
        QString name = body.left(nameEnd).toString().toLower();
        if (name == "br") {
            if (!closing) insert(QString(QChar::LineSeparator));
            return;
        }
        static const QStringList styled{"span", "font", "p", "b", "strong",
                                        "i",    "em",   "u", "a", "textformat"};
        if (!styled.contains(name)) return;
        if (closing) {
            close(name);
            return;
        }
        if (name == "p" && !_blockEmpty) startBlock(false);
        TextFormat format = _stack.back().format;
        auto attrs = attributes(body.mid(nameEnd));
        if (name == "b" || name == "strong") format.bold = true;
        if (name == "i" || name == "em") format.italic = true;
        if (name == "u") format.underline = true;
        if (name == "font") {
            if (auto c = parseColor(attrs.value("color")); c && attrs.contains("color")) format.color = *c;
            if (attrs.contains("size")) format.size = attrs.value("size").toDouble();
            if (attrs.contains("face")) format.font = attrs.value("face");
        }
        if (name == "p" && attrs.contains("align")) {
            QString a = attrs.value("align").toLower();
            format.align = a == "center"  ? TextAlign::Center
                           : a == "right" ? TextAlign::Right
                                          : TextAlign::Left;
        }
        if (_sheet && attrs.contains("class")) {
            for (const QString& cls : attrs.value("class").split(' ', Qt::SkipEmptyParts))
                if (const TextStyle* style = _sheet->style(cls)) style->applyTo(format);
        }
        if (!selfClosing) _stack.push_back({name, format});
    }

private:
    void close(const QString& name) {
        for (auto i = _stack.size(); i > 1; --i) {
            if (_stack[i - 1].tag != name) continue;
            _stack.resize(i - 1);
            if (name == "p") _pendingBlock = true;
            return;
        }
    }

    void insert(const QString& text) {
        if (_pendingBlock) startBlock(false);
        const TextFormat& f = _stack.back().format;
        // A span's alignment or leading applies to its whole paragraph.
        QTextBlockFormat block = _cursor.blockFormat();
        if (f.align != _base.align) block.setAlignment(alignment(f.align));
        if (f.leading != _base.leading) block.setLineHeight(f.leading, QTextBlockFormat::LineDistanceHeight);
        _cursor.setBlockFormat(block);
        _cursor.insertText(text, charFormat(f, _family));
        _blockEmpty = false;
    }

    void startBlock(bool first) {
        QTextBlockFormat block;
        block.setAlignment(alignment(_base.align));
        if (_base.leading != 0) block.setLineHeight(_base.leading, QTextBlockFormat::LineDistanceHeight);
        QTextCharFormat chars = charFormat(_stack.back().format, _family);
        if (first) {
            _cursor.setBlockFormat(block);
            _cursor.setBlockCharFormat(chars);
            _cursor.setCharFormat(chars);
        } else {
            _cursor.insertBlock(block, chars);
        }
        _blockEmpty = true;
        _pendingBlock = false;
    }

    QTextCursor _cursor;
    TextFormat _base;
    const StyleSheet* _sheet;
    QString _family;
    std::vector<Frame> _stack;
    bool _blockEmpty = true;
    bool _pendingBlock = false;
};

}  // namespace

void fillDocument(QTextDocument& document, const QString& text, bool html, const TextFormat& base,
                  const StyleSheet* styleSheet, const QString& defaultFamily) {
    document.clear();
    Builder builder(document, base, styleSheet, defaultFamily);
    if (!html) {
        builder.text(text);
        return;
    }
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype open = text.indexOf('<', i);
        if (open < 0) open = text.size();
        if (open > i) builder.text(decodeEntities(QStringView(text).mid(i, open - i)));
        if (open >= text.size()) break;
        qsizetype close = text.indexOf('>', open);
        if (close < 0) {
            // An unclosed '<' is plain text, as a browser would show it.
            builder.text(text.mid(open));
            break;
        }
        builder.tag(QStringView(text).mid(open + 1, close - open - 1).trimmed());
        i = close + 1;
    }
}

}  // namespace platform
