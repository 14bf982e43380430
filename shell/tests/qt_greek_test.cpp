/*
 * Checks that installing the Greek texts makes Qt's own dialog strings come out in Greek, both
 * through QCoreApplication::translate and in widgets built afterwards. It also checks that the PDF
 * save dialog opens in the export folder with Greek buttons and labels. LookingHost answers the
 * report code's dialogs. It records what a file dialog shows, grabs an image of it and rejects it,
 * so nothing waits for a user.
 */
#include "platform/files/files.h"
#include "platform/report/report_host.h"
#include "platform/report/report_output.h"
#include "shell/startup/qt_greek.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the save dialog by looking at it and cancelling.
class LookingHost : public report::ReportHost {
public:
    void Message(report::MessageKind, const QString &, const QString &) override {}
    bool Question(const QString &, const QString &) override { return false; }
    // Only a QFileDialog is inspected. Every dialog gets Rejected back, so the caller always sees
    // a cancel.
    int Exec(QDialog &dialog) override
    {
        auto *chooser = qobject_cast<QFileDialog *>(&dialog);
        if (chooser) {
            folder = chooser->directory().absolutePath();
            for (QPushButton *button : chooser->findChildren<QPushButton *>())
                buttons << button->text();
            for (QLabel *label : chooser->findChildren<QLabel *>())
                labels << label->text();
            fixtures::GrabWindow(chooser, QStringLiteral("dlgSavePdf_greek"));
        }
        return QDialog::Rejected;
    }
    void ShowWindow(QWidget *) override {}
    QDate Today() override { return QDate(2025, 3, 3); }
    QString LogoPath() override { return {}; }
    void ProgressStart(const QString &) override {}
    bool ProgressCancelled(int) override { return false; }
    bool ToldHeldElsewhere(const QString &, const std::exception &) override { return false; }
    void ProgressEnd() override {}
    report::ReportOutputs &Outputs() override { return report::WindowOutputs(); }

    QString folder;
    QStringList buttons;
    QStringList labels;
};

class QtGreekTexts : public ::testing::Test {
protected:
    // Installed once, before the suite's first test, on the running application instance.
    static void SetUpTestSuite() { shell::InstallQtGreekTexts(*QCoreApplication::instance()); }
};

TEST_F(QtGreekTexts, QtsOwnDialogTextsAreGreek)
{
    const struct {
        const char *context;
        const char *source;
        const char *greek;
    } cases[] = {
        {"QPlatformTheme", "Cancel", "Άκυρο"},
        {"QPlatformTheme", "&Yes", "&Ναι"},
        {"QFileDialog", "File &name:", "Ό&νομα αρχείου:"},
        {"QFileDialog", "Save As", "Αποθήκευση ως"},
        {"QPrintDialog", "&Print", "&Εκτύπωση"},
        {"QPrintPreviewDialog", "Next page", "Επόμενη σελίδα"},
        {"QLineEdit", "Select All", "Επιλογή όλων"},
    };
    // Each pair is looked up in the same context Qt itself uses for that text.
    for (const auto &c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.greek))
            << c.context << " / " << c.source;
    // A text we have no Greek for stays as Qt wrote it.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "no such text"),
              QStringLiteral("no such text"));

    // A button box built after the install shows the translation has reached real widgets, not
    // only translate().
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Άκυρο"));
}

TEST_F(QtGreekTexts, SaveAsPdfOpensInTheExportFolderInGreekGrab)
{
    QTemporaryDir exports;
    ASSERT_TRUE(files::SetExportFolder(exports.path()));
    LookingHost host;
    // A rejected save dialog makes AskPdfPath return an empty path.
    EXPECT_EQ(report::AskPdfPath(host, QStringLiteral("Μισθοδοσία 03/2025")), QString());
    EXPECT_EQ(host.folder, QDir(exports.path()).absolutePath());
    EXPECT_TRUE(host.buttons.contains(QStringLiteral("&Αποθήκευση")))
        << host.buttons.join('|').toStdString();
    EXPECT_TRUE(host.buttons.contains(QStringLiteral("Άκυρο")))
        << host.buttons.join('|').toStdString();
    EXPECT_TRUE(host.labels.contains(QStringLiteral("Ό&νομα αρχείου:")))
        << host.labels.join('|').toStdString();
}

} // namespace
