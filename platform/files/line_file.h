#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QTemporaryFile;

// The writer of the fixed-width text files sent to the insurance fund, the tax office and the
// banks: Greek text in Windows-1253, one record a line, each ended by CR LF. A file appears under
// its name only whole.
namespace files {

class FileRun;

// The text in Windows-1253, one byte a character; none when a character has no place in the code
// page (`badIndex` then tells which).
std::optional<QByteArray> EncodeWindows1253(const QString &text, int *badIndex = nullptr);

// A line or a file name the writer will not write: the text says why, in Greek, naming the line
// and the character.
class LineRefused : public std::runtime_error {
public:
    explicit LineRefused(const QString &text);
    QString text() const { return text_; }

private:
    QString text_;
};

// A field of one employee that cannot be written as the format asks (an amount too large or
// negative, a number too long, a text with a line break or a TAB). The text names both.
class FieldRefused : public std::runtime_error {
public:
    FieldRefused(const QString &employee, const QString &field, const QString &reason);
    QString employee() const { return employee_; }
    QString field() const { return field_; }
    QString text() const { return text_; }

private:
    QString employee_;
    QString field_;
    QString text_;
};

// One file being written: lines go to a temporary file beside the final name, which appears
// only on Commit(). A name refused by Open() leaves an earlier file of that name as it was; a
// file dropped after Open() (a refusal, a stop, a failure) leaves no file under the final name,
// so that an earlier one cannot be sent in its place.
class AnsiLineFile {
public:
    AnsiLineFile();
    ~AnsiLineFile();
    AnsiLineFile(const AnsiLineFile &) = delete;
    AnsiLineFile &operator=(const AnsiLineFile &) = delete;

    // Starts the file `fileName` in `folder`. False, with error(), when the name is refused
    // (IsSafeFileName) or the temporary file cannot be made.
    bool Open(const QString &folder, const QString &fileName);

    // Writes one line and its CR LF. Throws LineRefused for a line whose length is not `length`
    // (when given), that holds a control character (CR, LF, TAB ...) or a character outside the
    // code page; nothing of that line is written.
    void WriteLine(const QString &line, int length = -1);
    // Writes fields separated by TABs (and one after the last when `trailingTab`). Throws
    // LineRefused as WriteLine does for a control character inside a field.
    void WriteTabbedLine(const QStringList &fields, bool trailingTab);

    // Puts the file in place under its final name. False, with error(), when it cannot; the
    // final name then keeps what it had.
    bool Commit();
    // Drops the file written so far, and an earlier file of the final name.
    void Abandon();

    QString finalPath() const { return finalPath_; }
    QString error() const { return error_; }
    int lines() const { return lines_; }

private:
    void Put(const QString &line, int length, bool tabsAllowed);

    std::unique_ptr<FileRun> run_;
    std::unique_ptr<QTemporaryFile> temporary_;
    QString finalPath_;
    QString error_;
    int lines_ = 0;
};

// True for a plain file name: not empty, no "/" or "\", no "..", no control character, and not
// "." alone. Names made from data or typed text pass here before a file is made.
bool IsSafeFileName(const QString &name);
// "Το όνομα αρχείου ... δεν επιτρέπεται."
QString UnsafeFileNameText(const QString &name);

// Today's date and time as the writers see it; tests give a fixed one so that files compare
// byte for byte.
using Clock = std::function<QDateTime()>;
Clock SystemClock();

} // namespace files
