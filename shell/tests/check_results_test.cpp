/*
 * Tests the window that lists employees whose check failed. Each test builds the window for a key
 * through a helper that adds two rows. The tests cover export to a text file through a stubbed
 * save chooser, the proposed file name, the label texts picked by key and report year, and the
 * details button that resizes the window. Results are read from the written bytes and from the
 * messages the fixture records.
 */
#include "dialog_fixture.h"

#include "shell/windows/check_results.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using shelltest::DialogTest;
using shelltest::Find;

class CheckResultsTest : public DialogTest {
protected:
    // Builds the window for the given key and adds two rows in a fixed order. The second row's
    // last field is empty, so the export below must write an empty trailing field for it.
    std::unique_ptr<shell::frmTeachersResults> Window(const QString &key)
    {
        auto window = std::make_unique<shell::frmTeachersResults>(context, messages, key);
        window->AddCheckResult(QStringLiteral("ΑΛΕΞΙΟΥ"), QStringLiteral("ΜΑΡΙΑ"),
                               QStringLiteral("ΠΕΤΡΟΣ"), 1, QStringLiteral("ΑΜΚΑ"));
        window->AddCheckResult(QStringLiteral("ΓΕΩΡΓΙΟΥ"), QStringLiteral("ΕΛΕΝΗ"),
                               QStringLiteral("ΚΩΣΤΑΣ"), 2, QString());
        return window;
    }

    // A fresh temporary folder for each test; the cancelled export checks that it stays empty.
    QTemporaryDir dir;
};

TEST_F(CheckResultsTest, ExportWritesOneLinePerEmployeeAndAppendsTheSecondTime)
{
    auto window = Window(QStringLiteral("OAED"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("errors.txt"));
    QString proposed;
    // The stub stands in for the save dialog: it records the name the window proposes and returns
    // a path inside the temporary folder.
    window->SetSaveFileChooser([&](QWidget *, const QString &name) {
        proposed = name;
        return path;
    });
    window->show();
    auto *exportFile = Find<QPushButton>(window.get(), QStringLiteral("cmdExportFile"));

    exportFile->click();
    // Each row becomes its four fields joined by '|' and ended by CRLF; the empty last field of
    // the second row leaves "ΚΩΣΤΑΣ|" with nothing after the bar.
    const QByteArray lines = "ΑΛΕΞΙΟΥ|ΜΑΡΙΑ|ΠΕΤΡΟΣ|ΑΜΚΑ\r\nΓΕΩΡΓΙΟΥ|ΕΛΕΝΗ|ΚΩΣΤΑΣ|\r\n";
    EXPECT_EQ(shelltest::FileBytes(path), lines);
    // A second export to the same path appends, so the file must hold the two lines twice rather
    // than once.
    exportFile->click();
    EXPECT_EQ(shelltest::FileBytes(path), lines + lines);

    EXPECT_TRUE(proposed.startsWith(QStringLiteral("errors_Αποτελέσματα Ελέγχου_OAED_")))
        << proposed.toStdString();
    // One message per successful export, two in all; the last carries the AppTitle set by the
    // fixture.
    ASSERT_EQ(answers.messages().size(), 2u);
    EXPECT_EQ(answers.messages().back().title, QStringLiteral("TarvinoPro"));
    EXPECT_EQ(answers.messages().back().text, QStringLiteral("Η εξαγωγή ολοκληρώθηκε"));
}

TEST_F(CheckResultsTest, ExportCancelledWritesNothing)
{
    auto window = Window(QStringLiteral("OAED"));
    // An empty path from the chooser counts as cancel: no file is written and no message is shown.
    window->SetSaveFileChooser([](QWidget *, const QString &) { return QString(); });
    Find<QPushButton>(window.get(), QStringLiteral("cmdExportFile"))->click();

    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(answers.messages().empty());
}

TEST_F(CheckResultsTest, ProposedNameCarriesTheKeySetLastButTheTextsOfTheFirst)
{
    // A fixed time makes the name exact: the stamp is yyyyMMddhhmmss, 20260105090703 here, and an
    // empty key leaves two underscores side by side.
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 7, 3));
    auto window = Window(QString());
    EXPECT_EQ(window->ProposedFileName(now),
              QStringLiteral("errors_Αποτελέσματα Ελέγχου__20260105090703.txt"));

    auto tools = Window(QStringLiteral("frmTeachersTools"));
    // setFormName after construction changes only the key in the file name; Label3 keeps the texts
    // chosen for frmTeachersTools at construction.
    tools->setFormName(QStringLiteral("AMKA"));
    EXPECT_EQ(tools->ProposedFileName(now),
              QStringLiteral("errors_Αποτελέσματα Ελέγχου_AMKA_20260105090703.txt"));
    EXPECT_EQ(Find<QLabel>(tools.get(), QStringLiteral("Label3"))->text(),
              QStringLiteral("Για τους Παρακάτω Εργαζομένους θα πρέπει να διορθώσετε τα Γενικά "
                             "Στοιχεία τους πριν συνεχίσετε."));
}

TEST_F(CheckResultsTest, TextsFollowTheKeyAndTheYear)
{
    // The report year must be set before the window is built, since it is written into Label3 when
    // the texts are chosen.
    context.SelectedReportYear = QStringLiteral("2025");
    auto settlement = Window(QStringLiteral("frmTeachersReports0"));
    EXPECT_EQ(Find<QLabel>(settlement.get(), QStringLiteral("Label3"))->text(),
              QStringLiteral("Για τους Παρακάτω Εργαζομένους θα πρέπει να κάνετε Εκκαθάριση ΦΜΥ "
                             "για το Έτος 2025 πριν συνεχίσετε."));
    EXPECT_TRUE(shell::CheckResultTextsFor(QStringLiteral("AMKA"), QString())
                    .label3.contains(QStringLiteral("www.amka.gr")));
    // A key with no texts gives all three labels empty rather than failing.
    const shell::CheckResultTexts unknown =
        shell::CheckResultTextsFor(QStringLiteral("Άγνωστο"), QString());
    EXPECT_TRUE(unknown.label1.isEmpty() && unknown.label2.isEmpty() && unknown.label3.isEmpty());
}

TEST_F(CheckResultsTest, DetailsShowAndHideTheListBelowTheLine)
{
    auto window = Window(QStringLiteral("OAED"));
    window->show();
    // With details hidden the list lies below the window's bottom edge, which the next check
    // confirms.
    const int shortHeight = window->height();
    auto *details = Find<QPushButton>(window.get(), QStringLiteral("cmdDetails"));
    auto *list = Find<QTreeWidget>(window.get(), QStringLiteral("lsvTeachersResults"));
    EXPECT_GT(list->y(), shortHeight);

    details->click();
    // Showing details grows the window past the list's bottom; hiding them restores the exact
    // first height, and the list keeps both rows in the order they were added.
    EXPECT_GT(window->height(), list->y() + list->height() - 1);
    details->click();
    EXPECT_EQ(window->height(), shortHeight);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("ΑΛΕΞΙΟΥ"));
}

} // namespace
