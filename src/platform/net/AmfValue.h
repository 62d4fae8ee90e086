#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One value of the remoting wire format. Arrays and objects are shared on copy and copied on first
// write, so a decoded answer is cheap to pass around and a reference in the data stays one node.
class AmfValue final {
public:
    enum class Type {
        Undefined,
        Null,
        Bool,
        Integer,
        Double,
        String,
        XmlDocument,
        Date,
        Array,
        Object,
        Xml,
        ByteArray
    };

    using Member = std::pair<QString, AmfValue>;
    using Members = std::vector<Member>;
    using List = std::vector<AmfValue>;

    AmfValue() = default;
    AmfValue(std::nullptr_t) : _data(Null{}) {}
    AmfValue(bool value) : _data(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) AmfValue(T value) : _data(static_cast<std::int64_t>(value)) {}
    AmfValue(double value) : _data(value) {}
    AmfValue(const QString& text) : _data(Text{text, Type::String}) {}
    AmfValue(const char* utf8) : AmfValue(QString::fromUtf8(utf8)) {}
    AmfValue(List dense);

    static AmfValue object(Members members = {});
    // A typed object: the first sealedCount members are the class's declared members.
    static AmfValue typedObject(const QString& className, Members members, int sealedCount, bool dynamic);
    static AmfValue array(List dense = {}, Members associative = {});
    static AmfValue date(double msSinceEpoch);
    static AmfValue xml(const QString& text);
    static AmfValue xmlDocument(const QString& text);
    static AmfValue byteArray(const QByteArray& bytes);

    Type type() const;
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isByteArray() const { return type() == Type::ByteArray; }

    // Loose conversions as the service's answers need them: a numeric text counts as its number.
    bool toBool() const;
    std::int64_t toInt(std::int64_t fallback = 0) const;
    double toDouble(double fallback = 0) const;
    // Texts (also XML); numbers and booleans as their decimal text; empty otherwise.
    QString toString() const;
    QByteArray toByteArray() const;
    double dateMs() const;

    // Object members, or the associative part of an array.
    const Members& members() const;
    // Dense part of an array.
    const List& list() const;
    QString className() const;
    bool isDynamic() const;
    int sealedCount() const;

    // Member count of an object, dense count of an array, 0 otherwise.
    std::size_t size() const;
    bool contains(const QString& key) const;
    QStringList keys() const;
    // Missing members and indexes give an undefined value.
    const AmfValue& operator[](const QString& key) const;
    const AmfValue& operator[](const char* key) const { return (*this)[QString::fromUtf8(key)]; }
    const AmfValue& operator[](std::size_t index) const;
    const AmfValue& operator[](int index) const;

    // Builders. An undefined value turns into an anonymous object or an array on first use.
    AmfValue& insert(const QString& key, AmfValue value);
    AmfValue& append(AmfValue value);

    // The same array or object node (not a copy of it): what the encoder writes as a reference.
    const void* identity() const;

    bool operator==(const AmfValue& other) const;

private:
    struct Null {};
    struct Text {
        QString text;
        Type type;
    };
    struct Date {
        double ms;
    };
    struct Array;
    struct Object;

    std::variant<std::monostate, Null, bool, std::int64_t, double, Text, Date, QByteArray,
                 std::shared_ptr<Array>, std::shared_ptr<Object>>
        _data;

    Array& mutableArray();
    Object& mutableObject();
};

}  // namespace platform
