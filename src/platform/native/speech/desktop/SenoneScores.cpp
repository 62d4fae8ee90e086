#include "platform/native/speech/desktop/SenoneScores.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <limits>

namespace platform {

namespace {
// Little-endian values from a file read whole; false once past its end.
class Reader {
public:
    explicit Reader(QByteArray data, qsizetype at = 0) : _data(std::move(data)), _at(at) {}

    template <typename T>
    bool take(T& value) {
        if (_at < 0 || _at + qsizetype(sizeof(T)) > _data.size()) return false;
        value = qFromLittleEndian<T>(_data.constData() + _at);
        _at += qsizetype(sizeof(T));
        return true;
    }
    bool skip(qsizetype bytes) {
        _at += bytes;
        return bytes >= 0 && _at <= _data.size();
    }
    // A zero-terminated text.
    bool take(QByteArray& text) {
        const qsizetype end = _data.indexOf('\0', _at);
        if (end < 0) return false;
        text = _data.mid(_at, end - _at);
        _at = end + 1;
        return true;
    }
    qsizetype at() const { return _at; }

private:
    QByteArray _data;
    qsizetype _at;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray{};
}
}  // namespace

SenonePhones SenonePhones::read(const QString& path) {
    // "BMDF", a version, a text describing the layout to skip, ten counts, the base phones' names
    // padded to four bytes, the context tree, each phone's senone sequence and matrix, and the
    // sequences' senones.
    Reader in(readAll(path));
    quint32 magic = 0, version = 0, described = 0;
    if (!in.take(magic) || magic != 0x46444d42 || !in.take(version) || !in.take(described) ||
        !in.skip(described))
        return {};
    qint32 ciPhones = 0, allPhones = 0, states = 0, ciSenones = 0, senones = 0, matrices = 0, sequences = 0,
           context = 0, treeNodes = 0, silence = 0;
    for (qint32* count : {&ciPhones, &allPhones, &states, &ciSenones, &senones, &matrices, &sequences,
                          &context, &treeNodes, &silence})
        if (!in.take(*count) || *count < 0) return {};
    // Only models whose phones all have the same number of states, as PocketSphinx's own.
    if (states == 0 || ciPhones > allPhones || senones > std::numeric_limits<qint16>::max()) return {};

    SenonePhones table;
    const qsizetype names = in.at();
    for (int i = 0; i < ciPhones; ++i)
        if (!in.take(table._names.emplace_back())) return {};
    if (!in.skip((names - in.at()) & 3) || !in.skip(qsizetype(treeNodes) * 8)) return {};
    // A triphone's base phone is the second of its four attributes.
    QList<qint32> sequenceOf(allPhones);
    QList<int> baseOf(allPhones);
    for (int p = 0; p < allPhones; ++p) {
        qint32 matrix = 0;
        quint8 attributes[4] = {};
        if (!in.take(sequenceOf[p]) || !in.take(matrix)) return {};
        for (quint8& a : attributes)
            if (!in.take(a)) return {};
        baseOf[p] = p < ciPhones ? p : attributes[1];
    }
    qint32 length = 0;
    if (!in.take(length) || length != sequences * states) return {};
    QList<quint16> sequence(length);
    for (quint16& senone : sequence)
        if (!in.take(senone)) return {};

    table._phoneOf = QList<qint16>(senones, -1);
    for (int p = 0; p < allPhones; ++p) {
        const qsizetype first = qsizetype(sequenceOf[p]) * states;
        if (baseOf[p] >= ciPhones || first < 0 || first + states > sequence.size()) return {};
        for (int s = 0; s < states; ++s)
            if (const quint16 senone = sequence[first + s]; senone < senones && table._phoneOf[senone] < 0)
                table._phoneOf[senone] = qint16(baseOf[p]);
    }
    return table;
}

SenoneFrames SenoneFrames::read(const QString& path, int senones) {
    SenoneFrames file;
    file._data = readAll(path);
    file._senones = senones;
    // Text lines up to "endhdr", a byte-order mark, then per frame the number of senones scored and,
    // unless that is all of them, the steps from each scored senone to the next; then the scores,
    // each how much worse than the frame's best.
    const qsizetype end = file._data.indexOf("endhdr\n");
    quint32 mark = 0;
    Reader in(file._data, end < 0 ? -1 : end + 7);
    if (senones <= 0 || !in.take(mark) || mark != 0x11223344) return {};
    file._header = in.at();
    file._starts.append(in.at());
    while (in.at() < file._data.size()) {
        qint16 scored = 0;
        if (!in.take(scored) || scored <= 0 || scored > senones ||
            !in.skip((scored == senones ? 0 : scored) + 2 * qsizetype(scored)))
            return {};
        file._starts.append(in.at());
    }
    return file;
}

QByteArray SenoneFrames::window(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, frames() - 1);
    if (first > last) return _data.left(_header);
    return _data.left(_header) + _data.mid(_starts[first], _starts[last + 1] - _starts[first]);
}

QList<QList<int>> SenoneFrames::bestPerPhone(const SenonePhones& phones) const {
    if (phones.isEmpty() || phones.senones() != _senones) return {};
    QList<QList<int>> frames;
    for (int f = 0; f < this->frames(); ++f) {
        Reader in(_data, _starts[f]);
        qint16 scored = 0;
        in.take(scored);  // checked when read
        const bool all = scored == _senones;
        const qsizetype scores = in.at() + (all ? 0 : scored);
        QList<int> best(phones.phones(), std::numeric_limits<int>::min());
        quint8 step = 0;
        for (int i = 0, senone = 0; i < scored; ++i) {
            if (!all && !in.take(step)) return {};
            senone = all ? i : senone + step;
            const qint16 score = qFromLittleEndian<qint16>(_data.constData() + scores + 2 * qsizetype(i));
            if (senone >= _senones) return {};
            if (const int p = phones.phoneOf(senone); p >= 0) best[p] = std::max(best[p], -int(score));
        }
        frames.append(best);
    }
    return frames;
}

QList<QList<int>> bestSenonePerPhone(const QString& path, const SenonePhones& phones) {
    return SenoneFrames::read(path, phones.senones()).bestPerPhone(phones);
}

}  // namespace platform
