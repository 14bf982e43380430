#include "files/common/run_progress.h"

#include <QApplication>

namespace filetools {

RunProgress::RunProgress(QWidget *window, const QString &label, const char *name)
    : RunProgress(window, window->windowTitle(), Qt::WindowModal, label, name)
{
}

RunProgress::RunProgress(const QString &title, const QString &label, const char *name)
    : RunProgress(nullptr, title, Qt::ApplicationModal, label, name)
{
}

RunProgress::RunProgress(QWidget *window, const QString &title, Qt::WindowModality modality,
                         const QString &label, const char *name)
    : dialog_(label, QStringLiteral("Διακοπή"), 0, 0, window)
{
    dialog_.setObjectName(QString::fromLatin1(name));
    dialog_.setWindowTitle(title);
    dialog_.setWindowModality(modality);
    dialog_.setMinimumDuration(800);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
}

std::function<bool(int, int)> RunProgress::Reporter()
{
    return [this](int done, int total) {
        dialog_.setMaximum(total);
        dialog_.setValue(done);
        QApplication::processEvents();
        return !dialog_.wasCanceled();
    };
}

QString RunStoppedText()
{
    return QStringLiteral("Η δημιουργία του αρχείου διακόπηκε. Δεν γράφτηκε αρχείο και καμία "
                          "μισθοδοσία δεν προστατεύθηκε.");
}

QString ProtectionFailedText()
{
    return QStringLiteral("Το αρχείο δημιουργήθηκε, αλλά η προστασία των εγγραφών απέτυχε και "
                          "καμία μισθοδοσία δεν προστατεύθηκε.\r\n\r\n");
}

} // namespace filetools
