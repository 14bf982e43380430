/*
 * Writes Greek text files record by record in Windows-1253 through a FileRun's temporary file.
 * Open takes the run and the temporary file. WriteLine and WriteTabbedLine pass every line through
 * Put, which checks control characters, length and encoding before writing and throws LineRefused
 * on the first fault. Commit flushes and renames with CommitFile. Abandon, called by Open, by
 * failed commits and by the destructor, drops the temporary file and deletes any file under the
 * final name; IsSafeFileName keeps a name to one plain entry in the folder.
 */
#include "platform/files/line_file.h"

#include "platform/files/file_run.h"
#include "platform/files/files.h"

#include <QDir>
#include <QTemporaryFile>

namespace files {

namespace {

// Windows-1253 bytes 0x80 to 0xFF by their character; 0 where the code page has none.
constexpr char16_t kUpperHalf1253[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x0000, 0x0000, 0x0000, //
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x0000, 0x0000, 0x0000, //
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x0000, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015, //
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7, //
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F, //
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, //
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F, //
    0x03A0, 0x03A1, 0x0000, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, //
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF, //
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, //
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, //
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, //
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x0000, //
};

std::optional<char> Byte1253(char16_t c)
{
    // Characters below 0x80 map to themselves; others are looked up in the table, and the byte is
    // 0x80 plus the index found. Zero entries never match, since c is at least 0x80 there.
    if (c < 0x80)
        return char(c);
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf1253[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

bool IsControl(QChar c)
{
    // Only C0 controls below 0x20 and DEL count here.
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString CharacterName(QChar c)
{
    if (c == QLatin1Char('\r'))
        return QStringLiteral("αλλαγή γραμμής (CR)");
    if (c == QLatin1Char('\n'))
        return QStringLiteral("αλλαγή γραμμής (LF)");
    if (c == QLatin1Char('\t'))
        return QStringLiteral("στηλοθέτη (TAB)");
    return QStringLiteral("χαρακτήρα ελέγχου U+%1")
        .arg(c.unicode(), 4, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

std::optional<QByteArray> EncodeWindows1253(const QString &text, int *badIndex)
{
    QByteArray bytes;
    // Each UTF-16 unit becomes one byte, so a result is exactly text.size() bytes long; a
    // surrogate half is never in the table and is refused.
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const std::optional<char> byte = Byte1253(text[i].unicode());
        if (!byte) {
            if (badIndex)
                *badIndex = i;
            return std::nullopt;
        }
        bytes.append(*byte);
    }
    return bytes;
}

LineRefused::LineRefused(const QString &text) : std::runtime_error(text.toStdString()), text_(text)
{
}

// runtime_error keeps only the reason; the full text puts employee, field and reason on separate
// CR LF lines.
FieldRefused::FieldRefused(const QString &employee, const QString &field, const QString &reason)
    : std::runtime_error(reason.toStdString()), employee_(employee), field_(field),
      text_(QStringLiteral("Δεν δημιουργήθηκε αρχείο.\r\n\r\nΕργαζόμενος: %1\r\nΠεδίο: %2\r\n%3")
                .arg(employee, field, reason))
{
}

AnsiLineFile::AnsiLineFile() = default;

AnsiLineFile::~AnsiLineFile()
{
    Abandon();
}

bool AnsiLineFile::Open(const QString &folder, const QString &fileName)
{
    // Reopening first drops any open file, which also deletes that file's final name.
    Abandon();
    error_.clear();
    lines_ = 0;
    // Checked before a run is made, so a refused name creates no lock file and deletes nothing.
    if (!IsSafeFileName(fileName)) {
        error_ = UnsafeFileNameText(fileName);
        return false;
    }
    finalPath_ = QDir(folder).filePath(fileName);
    run_ = std::make_unique<FileRun>(folder, fileName);
    if (!run_->held()) {
        error_ = QStringLiteral("Το αρχείο %1 δεν μπορεί να δημιουργηθεί: %2")
                     .arg(finalPath_, run_->problem());
        run_.reset();
        return false;
    }
    temporary_ = std::make_unique<QTemporaryFile>(run_->TemporaryPattern());
    // Destroying the object deletes the temporary file until Commit turns this off after the
    // rename.
    temporary_->setAutoRemove(true);
    if (!temporary_->open() || !temporary_->setPermissions(kSharedFilePermissions)) {
        error_ = QStringLiteral("Το αρχείο %1 δεν μπορεί να δημιουργηθεί: %2")
                     .arg(finalPath_, temporary_->errorString());
        // temporary_ stays null after this failure, so a later Abandon leaves the final name
        // alone.
        temporary_.reset();
        run_.reset();
        return false;
    }
    return true;
}

void AnsiLineFile::WriteLine(const QString &line, int length)
{
    Put(line, length, false);
}

void AnsiLineFile::WriteTabbedLine(const QStringList &fields, bool trailingTab)
{
    // Each field is checked first so that the message blames a TAB inside a field; Put itself
    // allows tabs, since the separators are tabs.
    for (const QString &field : fields)
        if (field.contains(QLatin1Char('\t')))
            throw LineRefused(QStringLiteral("Η γραμμή %1 του αρχείου περιέχει %2.")
                                  .arg(lines_ + 1)
                                  .arg(CharacterName(QLatin1Char('\t'))));
    QString line = fields.join(QLatin1Char('\t'));
    if (trailingTab)
        line += QLatin1Char('\t');
    Put(line, -1, true);
}

void AnsiLineFile::Put(const QString &line, int length, bool tabsAllowed)
{
    // Only written lines are counted, so a refused line's number is given again to the next line.
    const int number = lines_ + 1;
    if (!temporary_)
        throw LineRefused(
            QStringLiteral("Η γραμμή %1 γράφεται σε αρχείο που δεν είναι ανοικτό.").arg(number));
    for (const QChar c : line)
        if (IsControl(c) && !(tabsAllowed && c == QLatin1Char('\t')))
            throw LineRefused(QStringLiteral("Η γραμμή %1 του αρχείου περιέχει %2.")
                                  .arg(number)
                                  .arg(CharacterName(c)));
    // Measured in UTF-16 units before encoding; every accepted unit becomes one byte, so this is
    // also the byte width. Example: length 10 and a 9-unit line throw with 9 and 10.
    if (length >= 0 && line.size() != length)
        throw LineRefused(QStringLiteral("Η γραμμή %1 του αρχείου έχει μήκος %2 αντί για %3.")
                              .arg(number)
                              .arg(line.size())
                              .arg(length));
    int bad = -1;
    const std::optional<QByteArray> bytes = EncodeWindows1253(line, &bad);
    if (!bytes)
        throw LineRefused(QStringLiteral("Η γραμμή %1 του αρχείου περιέχει τον χαρακτήρα «%2», που "
                                         "δεν γράφεται στην κωδικοσελίδα Windows-1253.")
                              .arg(number)
                              .arg(line.at(bad)));
    const QByteArray record = *bytes + QByteArrayLiteral("\r\n");
    if (temporary_->write(record) != record.size())
        throw LineRefused(QStringLiteral("Το αρχείο %1 δεν γράφτηκε: %2")
                              .arg(finalPath_, temporary_->errorString()));
    ++lines_;
}

bool AnsiLineFile::Commit()
{
    if (!temporary_) {
        error_ = QStringLiteral("Δεν υπάρχει αρχείο προς αποθήκευση.");
        return false;
    }
    // flush hands Qt's buffer to the system; CommitFile then syncs it to disk before the rename.
    if (!temporary_->flush()) {
        error_ = QStringLiteral("Το αρχείο %1 δεν γράφτηκε: %2")
                     .arg(finalPath_, temporary_->errorString());
        // Abandon also deletes any file already under the final name.
        Abandon();
        return false;
    }
    temporary_->close();
    QString reason;
    if (!CommitFile(temporary_->fileName(), finalPath_, &reason)) {
        error_ = QStringLiteral("Το αρχείο %1 δεν γράφτηκε: %2").arg(finalPath_, reason);
        Abandon();
        return false;
    }
    temporary_->setAutoRemove(false);
    temporary_.reset();
    run_.reset();
    return true;
}

void AnsiLineFile::Abandon()
{
    if (!temporary_)
        return;
    temporary_.reset(); // removes the temporary file
    // The hold is dropped only after the temporary file is gone, so a run that takes the lock
    // alone never sees this live file as a leftover.
    run_.reset();
    // A file of the same name from an earlier run must not pass for this one.
    RemoveFile(finalPath_);
}

bool IsSafeFileName(const QString &name)
{
    // Refuses ".." anywhere, including inside "a..b", and "." alone; a leading dot, as in ".x",
    // passes.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || IsControl(c) ||
            c == QLatin1Char(':'))
            return false;
    return true;
}

QString UnsafeFileNameText(const QString &name)
{
    QString shown = name;
    // Control characters become "?" so that the message cannot break across lines or hide
    // characters.
    for (QChar &c : shown)
        if (IsControl(c))
            c = QLatin1Char('?');
    return QStringLiteral("Το όνομα αρχείου «%1» δεν επιτρέπεται: δεν μπορεί να περιέχει "
                          "\"/\", \"\\\", \":\", \"..\" ή χαρακτήρες ελέγχου.")
        .arg(shown);
}

Clock SystemClock()
{
    // The time is read at each call, not when SystemClock is made.
    return [] { return QDateTime::currentDateTime(); };
}

} // namespace files
