#pragma once

#include <QString>
#include <QTemporaryDir>

// Where payslip PDFs wait for their e-mail: a folder of a random name that only its owner may
// enter, removed with everything in it when the object goes, on every way out.
namespace pdf {

class PrivateFolder {
public:
    PrivateFolder();
    bool IsValid() const;
    QString Path() const;
    // `fileName` inside the folder.
    QString FilePath(const QString &fileName) const;

private:
    QTemporaryDir dir_;
};

// True when `path` is a PDF file written whole: present and not empty.
bool PdfWritten(const QString &path);

} // namespace pdf
