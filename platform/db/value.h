#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace db {

// GCC's optimiser takes the Qt string of a Value that holds another kind, moved or copied by the
// implicit members below, for uninitialised data read in Qt's array header. The report is off
// for what is inlined from this class alone, so a true one elsewhere is still given.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// A field value as the program sees it. Dates travel as ISO-8601 text in the file
// ("yyyy-mm-dd", with " hh:mm:ss" where a time is kept); yes/no values are -1 and 0.
class Value {
public:
    enum class Type { Null, Integer, Double, Text, Date, DateTime, Boolean, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : data_(static_cast<std::int64_t>(v)) {}
    Value(long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(double v) : data_(v) {}
    Value(bool v) : data_(BoolBox{v}) {}
    Value(const QString &v) : data_(v) {}
    Value(const char *v) : data_(QString::fromUtf8(v)) {}
    Value(const QDate &v);
    Value(const QDateTime &v);
    Value(const QByteArray &v) : data_(BlobBox{v}) {}

    Type type() const;
    bool isNull() const { return type() == Type::Null; }

    // Conversions never throw: a value that is not what is asked gives 0, "" or an invalid date.
    std::int64_t toInt() const;
    double toDouble() const;
    QString toString() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;
    // The layer's true-test: any non-zero number (so -1 as stored) or "True"/"-1" text.
    bool toBool() const;

    QVariant toVariant() const;
    static Value fromVariant(const QVariant &v);

    bool operator==(const Value &other) const { return data_ == other.data_; }

private:
    struct BoolBox {
        bool v;
        bool operator==(const BoolBox &o) const { return v == o.v; }
    };
    struct DateBox {
        QDate v;
        bool operator==(const DateBox &o) const { return v == o.v; }
    };
    struct DateTimeBox {
        QDateTime v;
        bool operator==(const DateTimeBox &o) const { return v == o.v; }
    };
    struct BlobBox {
        QByteArray v;
        bool operator==(const BlobBox &o) const { return v == o.v; }
    };
    std::variant<std::monostate, std::int64_t, double, QString, DateBox, DateTimeBox, BoolBox,
                 BlobBox>
        data_;
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The stored form of a yes/no value.
constexpr int kYes = -1;
constexpr int kNo = 0;
inline int YesNo(bool v)
{
    return v ? kYes : kNo;
}

} // namespace db
