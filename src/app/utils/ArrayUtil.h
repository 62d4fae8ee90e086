#pragma once

#include <QList>

namespace app {

class ArrayUtil final {
public:
    ArrayUtil() = delete;

    // Removes every element equal to value, in place, and returns the same list.
    template <typename T>
    static QList<T>& deleteElement(const T& value, QList<T>& list) {
        list.removeAll(value);
        return list;
    }

    template <typename T>
    static QList<T> clone(const QList<T>& list) {
        return QList<T>(list.begin(), list.end());
    }
};

}  // namespace app
