#pragma once

#include "platform/files/run_folder.h"

#include <QString>

// Where payslip PDFs wait for their e-mail: a run folder of the account's own on disk (never the
// system's temporary folder, often a small RAM disk), that only its owner may enter, removed with
// everything in it when the object goes; a killed run's folder goes at the next run or start.
namespace pdf {

class PrivateFolder {
public:
    PrivateFolder() = default;
    bool IsValid() const;
    QString Path() const;
    // `fileName` inside the folder.
    QString FilePath(const QString &fileName) const;

private:
    files::RunFolder dir_;
};

// True when `path` is a PDF file written whole: present and not empty.
bool PdfWritten(const QString &path);

} // namespace pdf
