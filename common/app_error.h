#pragma once

#include <QString>
#include <stdexcept>

// A run-time error as the program reports it in its error boxes: a number, kept in the numbering
// the users and support know (6 overflow, 5 invalid argument, 9 out of range, 13 type mismatch,
// 75 file access, 94 a required value missing), and a description.
class AppError : public std::runtime_error {
public:
    static constexpr int kInvalidArgument = 5;
    static constexpr int kOverflow = 6;
    static constexpr int kOutOfRange = 9;
    static constexpr int kTypeMismatch = 13;
    static constexpr int kFileAccessError = 75;
    static constexpr int kInvalidUseOfNull = 94;

    AppError(int number, const QString &description);

    int number() const { return number_; }
    QString description() const { return description_; }

    static AppError Overflow();
    static AppError InvalidArgument(const QString &description);
    static AppError OutOfRange();

private:
    int number_;
    QString description_;
};
