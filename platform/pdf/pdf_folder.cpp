/*
 * Thin accessors over a files::RunFolder, plus PdfWritten, which counts a PDF as written when a
 * regular, non-empty file exists at the path.
 */
#include "platform/pdf/pdf_folder.h"

#include <QFileInfo>

namespace pdf {

bool PrivateFolder::IsValid() const
{
    return dir_.isValid();
}

QString PrivateFolder::Path() const
{
    return dir_.path();
}

QString PrivateFolder::FilePath(const QString &fileName) const
{
    return dir_.filePath(fileName);
}

bool PdfWritten(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

} // namespace pdf
