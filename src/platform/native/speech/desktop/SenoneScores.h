#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>

namespace platform {

// The base phone of every senone of an acoustic model, from its binary model definition ("mdef").
class SenonePhones final {
public:
    // Empty when the file is missing or not a binary model definition of this machine's byte order.
    static SenonePhones read(const QString& path);

    bool isEmpty() const { return _phoneOf.isEmpty(); }
    int senones() const { return int(_phoneOf.size()); }
    int phones() const { return int(_names.size()); }
    int indexOf(const QByteArray& phone) const { return int(_names.indexOf(phone)); }
    int phoneOf(int senone) const { return _phoneOf[senone]; }  // -1 where no phone uses it

private:
    QList<QByteArray> _names;
    QList<qint16> _phoneOf;
};

// The frames of a senone score file (as PocketSphinx writes with -senlogdir), to search a stretch of them
// again.
class SenoneFrames final {
public:
    // Empty when the file cannot be read or is not of a model with this many senones.
    static SenoneFrames read(const QString& path, int senones);

    int frames() const { return std::max(0, int(_starts.size()) - 1); }
    // A senone score file of frames first to last alone (clamped to the file's).
    QByteArray window(int first, int last) const;
    // Per frame, each base phone's best senone score: 0 for the frame's best senone, below it the
    // worse. Empty when a score is of no senone of the model.
    QList<QList<int>> bestPerPhone(const SenonePhones& phones) const;

private:
    QByteArray _data;
    int _senones = 0;
    qsizetype _header = 0;     // the text lines and the byte-order mark
    QList<qsizetype> _starts;  // each frame's, and the end
};

// Per frame of a senone score file (as PocketSphinx writes with -senlogdir), each base phone's best
// senone score: 0 for the frame's best senone, below it the worse. Empty when the file cannot be read.
QList<QList<int>> bestSenonePerPhone(const QString& path, const SenonePhones& phones);

}  // namespace platform
