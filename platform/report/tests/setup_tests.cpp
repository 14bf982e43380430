/*
 * Tests the per-user print set-ups of one report key. Set-ups are stored in the RS table of the
 * data folder's set-up database and listed and chosen through PrintSetupStore. The engine applies
 * the chosen one when it prints a preview, and the frmPrintDetails dialog creates, renames,
 * deletes and saves them. One data folder serves the whole suite, so each SetUp empties RS and
 * resets both users' choices to the base set-up. EditorTest drives every dialog through drivers
 * queued on a RecordingHost, then checks the messages and questions that host recorded. Print
 * parameters kept in user settings and two optional window grabs are covered at the end.
 */
#include "platform/report/print_dialogs.h"
#include "platform/report/print_setup_store.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "report_test_support.h"
#include "testing/data_folder_fixture.h"
#include "testing/window_grab.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Two text fields feed detail line D1. Master column c1 prints SurName and c2 prints Name, each at
// half the width, so a set-up whose Def hides c2 drops the Name text from the page.
const QString kSetupScript = QStringLiteral(
    "#CacheTable {\"SurName TEXT(40)\", \"Name TEXT(30)\"}\n"
    "#mcol {key=c1, w=50%, label=Επώνυμο}\n#mcol {key=c2, w=50%, label=Όνομα}\n"
    "#line {key=D1} #col {mCol=c1, field=SurName} #col {mCol=c2, field=Name} #lineEnd {}\n");

// Fixture for the set-up store and printing tests; EditorTest adds the dialog drivers on top of
// it.
class SetupTest : public ::testing::Test {
protected:
    // One data folder for the suite: each test starts from an empty RS and no choices.
    static void SetUpTestSuite() { data = new fixtures::DataFolder; }
    static void TearDownTestSuite() { delete data; }

    void SetUp() override
    {
        // Opened on the shared folder for each test, so Insert, Rows and the raw SQL below all act
        // on the same RS the code under test reads.
        reports = db::Database::Open(SetupDatabasePath(Folder()));
        // The folder outlives every test, so rows left by an earlier test would otherwise change
        // listings, titles and row counts.
        reports.Execute(QStringLiteral("DELETE FROM RS"));
        // Choice 0 is the base set-up; users 1 and 2 are the only users the tests use, so both
        // start from it.
        for (const int user : {1, 2})
            StoreSelectedSetupId(QStringLiteral("rTG100"), user, 0);
    }

    static QString Folder() { return data->databaseFolder(); }

    // Status, ModDate and Type are fixed. An owner of 0 makes the row shared, listed for every
    // user and not deletable. An empty def leaves the report's own layout unchanged.
    void Insert(int id, const QString &key, const QString &title, int owner,
                const QString &def = {})
    {
        reports.Execute(QStringLiteral("INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, "
                                       "ModDate, Type) VALUES (?, ?, ?, 0, ?, ?, NULL, 0)"),
                        {id, key, title, def, owner});
    }

    // Keeps the store's own order, which the listing test checks: the base first, then the rest by
    // title.
    static QStringList Titles(const PrintSetupStore &store)
    {
        QStringList titles;
        for (const PrintSetup &setup : store.Setups())
            titles << setup.title;
        return titles;
    }

    // The texts a preview of two rows shows, with the set-up `userId` chose.
    QStringList Printed(int userId)
    {
        // A fresh engine on each call reads the user's current choice anew in OpenReport, so a
        // choice stored between calls shows up in the next result.
        reporttest::RecordingHost host;
        ReportEngine engine(host);
        reporttest::ListProvider provider;
        provider.engine = &engine;
        provider.rows = {{QStringLiteral("D1"), QStringLiteral("SurName,Name"),
                          QStringLiteral("'Παπαδόπουλος','Γιώργος'")}};
        // On failure the host's recorded messages are printed, since they hold the engine's
        // reason.
        EXPECT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση"), kSetupScript,
                                      QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"),
                                      Folder(), userId))
            << host.messages.join(u'\n').toStdString();
        // The preview is the first window the host receives; only the text items of its first page
        // are collected.
        engine.Output(kPreview);
        QStringList texts;
        // With no window, an empty list lets the contains checks fail instead of dereferencing a
        // missing preview.
        if (host.windows.empty())
            return texts;
        const auto *preview = dynamic_cast<frmReportPreview *>(host.windows.front().get());
        for (const PageItem &item : preview->Pages().pages.at(0).items)
            if (item.kind == PageItem::Kind::Text)
                texts << item.text;
        return texts;
    }

    // Created once in SetUpTestSuite and deleted in TearDownTestSuite; null outside the suite's
    // run.
    static fixtures::DataFolder *data;
    db::Database reports;
};

fixtures::DataFolder *SetupTest::data = nullptr;

// Set-up 2 belongs to user 2 and set-up 4 to another report key, so neither is listed for user 1.
// The order is not by code point, since Χ sorts below γ there yet "για όλους" comes first.
TEST_F(SetupTest, ListsTheBaseThenOwnAndSharedSetupsByTitleButNoOtherUsers)
{
    Insert(1, QStringLiteral("rTG100"), QStringLiteral("Χωρίς ΑΦΜ"), 1);
    Insert(2, QStringLiteral("rTG100"), QStringLiteral("Άλλου χρήστη"), 2);
    Insert(3, QStringLiteral("rTG100"), QStringLiteral("για όλους"), 0);
    Insert(4, QStringLiteral("rTG101"), QStringLiteral("Άλλης εκτύπωσης"), 1);
    PrintSetupStore store;
    store.Init(QStringLiteral("rTG100"), Folder(), 1);
    EXPECT_EQ(Titles(store), (QStringList{"Βασικές ρυθμίσεις", "για όλους", "Χωρίς ΑΦΜ"}));

    QComboBox combo;
    // FillSetupTitles returns the combo index of the current choice, 0 for the base, and each
    // item's data holds the set-up id: index 2 carries id 1.
    EXPECT_EQ(store.FillSetupTitles(combo), 0);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemData(2).toInt(), 1);
}

// The choice lives in storage, not in the store object: a second store for the same user restores
// it, while another user keeps his own.
TEST_F(SetupTest, AChoiceSurvivesANewStoreAndStaysWithItsUser)
{
    Insert(1, QStringLiteral("rTG100"), QStringLiteral("Στενή"), 1);
    Insert(2, QStringLiteral("rTG100"), QStringLiteral("Άλλου χρήστη"), 2);
    {
        PrintSetupStore store;
        store.Init(QStringLiteral("rTG100"), Folder(), 1);
        QComboBox combo;
        store.FillSetupTitles(combo);
        // Index 1 is set-up 1, the only entry after the base for user 1.
        combo.setCurrentIndex(1);
        // SelectSetup reads the combo's current item and stores that id as the user's choice.
        store.SelectSetup(combo);
    }
    PrintSetupStore again;
    again.Init(QStringLiteral("rTG100"), Folder(), 1);
    EXPECT_EQ(again.CurrentSetupId(), 1);
    QComboBox combo;
    EXPECT_EQ(again.FillSetupTitles(combo), 1);

    PrintSetupStore other;
    other.Init(QStringLiteral("rTG100"), Folder(), 2);
    EXPECT_EQ(other.CurrentSetupId(), 0);
    // Set-up 1 is owned by user 1, so user 2's choice stays at the base.
    other.SelectSetupId(1); // not his: it does not apply
    EXPECT_EQ(other.CurrentSetupId(), 0);
}

// The same script prints Name under the base set-up, drops it under set-up 5 for user 1, and still
// prints it for user 2, whose choice was not changed.
TEST_F(SetupTest, AChosenSetupThatHidesAColumnPrintsWithoutIt)
{
    Insert(5, QStringLiteral("rTG100"), QStringLiteral("Χωρίς όνομα"), 1,
           QStringLiteral("#mcol {key=c2, vis=F}\n"));
    EXPECT_TRUE(Printed(1).contains(QStringLiteral("Γιώργος")));

    PrintSetupStore store;
    store.Init(QStringLiteral("rTG100"), Folder(), 1);
    // Stored before Printed runs, because Printed opens a new engine that reads the stored choice.
    store.SelectSetupId(5);
    const QStringList texts = Printed(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Παπαδόπουλος"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Γιώργος")));
    EXPECT_TRUE(Printed(2).contains(QStringLiteral("Γιώργος")));
}

} // namespace

namespace {

using report::frmPrintDetails;

// EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning void; a
// missing widget fails the test and yields null.
template <typename T> T *Find(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// A title dialog answered with `title`.
reporttest::RecordingHost::Driver Title(const QString &title)
{
    // The cast requires the dialog this driver answers to be a QInputDialog; it is accepted with
    // the given text as if typed.
    return [title](QDialog &dialog) {
        static_cast<QInputDialog &>(dialog).setTextValue(title);
        return int(QDialog::Accepted);
    };
}

class EditorTest : public SetupTest {
protected:
    // Opens the report and runs "Στοιχεία Εκτύπωσης" with `work` done on its window.
    void Edit(const std::function<void(frmPrintDetails &)> &work)
    {
        // Built on the fixture's host, so the messages and questions it records stay available
        // after Edit returns.
        ReportEngine engine(host);
        reporttest::ListProvider provider;
        ASSERT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση"), kSetupScript,
                                      QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"),
                                      Folder(), 1));
        // Queued at the front so it answers the details dialog that EditPrintDetails opens; the
        // title drivers that `work` pushes to the back answer the dialogs it opens later.
        host.drivers.push_front([&](QDialog &dialog) {
            work(static_cast<frmPrintDetails &>(dialog));
            // Rejecting is the close path. In the failed-save test it still asks about unsaved
            // changes.
            dialog.reject(); // "Κλείσιμο"
            return dialog.result();
        });
        engine.EditPrintDetails();
    }

    // A snapshot of RS by id for before/after comparisons; an empty Def prints as nothing after
    // the last bar, as in "4|Κοινή|0|".
    QStringList Rows()
    {
        QStringList rows;
        for (db::Recordset r = reports.Query(
                 QStringLiteral("SELECT id, Title, OwnerId, Def FROM RS ORDER BY id"));
             !r.Eof(); r.MoveNext())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(r.Field(0).toString(), r.Field(1).toString(), r.Field(2).toString(),
                             r.Field(3).toString());
        return rows;
    }

    reporttest::RecordingHost host;
};

// The base set-up cannot be saved over, so the new set-up must be created first; saving it stores
// one row owned by user 1 that hides c2.
TEST_F(EditorTest, ANewSetupThatHidesAColumnPrintsWithoutIt)
{
    Edit([&](frmPrintDetails &window) {
        EXPECT_EQ(window.ShownSetup(), 0);
        EXPECT_FALSE(Find<QPushButton>(window, "cmdSave")->isEnabled()); // the base stays
        host.drivers.push_back(Title(QStringLiteral("Χωρίς όνομα")));
        Find<QPushButton>(window, "cmdNew")->click();
        ASSERT_NE(window.ShownSetup(), 0);
        // Row 1 is the second master column, c2; its column-0 check box is the visibility flag.
        Find<QTableWidget>(window, "grdColumns")->item(1, 0)->setCheckState(Qt::Unchecked);
        Find<QPushButton>(window, "cmdSave")->click();
    });
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    const std::vector<SetupRow> rows = ReadSetups(Folder(), QStringLiteral("rTG100"), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, QStringLiteral("Χωρίς όνομα"));

    PrintSetupStore store;
    store.Init(QStringLiteral("rTG100"), Folder(), 1);
    store.SelectSetupId(rows[0].id);
    const QStringList texts = Printed(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Παπαδόπουλος")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Γιώργος")));
}

// One refused title: `name` becomes the test-name suffix, `title` is typed in the title dialog,
// and `words` must appear in the one message shown.
struct TitleCase {
    const char *name;
    QString title;
    QString words;
};

class EditorTitleTest : public EditorTest, public ::testing::WithParamInterface<TitleCase> {};

// Each refused title leaves exactly one message and the single pre-existing row. "στενή" is
// refused against "Στενή", so the check ignores case. The base title is also refused when typed in
// capitals without accent marks.
TEST_P(EditorTitleTest, RefusesTheTitleInGreek)
{
    Insert(3, QStringLiteral("rTG100"), QStringLiteral("Στενή"), 1);
    Edit([&](frmPrintDetails &window) {
        host.drivers.push_back(Title(GetParam().title));
        Find<QPushButton>(window, "cmdNew")->click();
    });
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(GetParam().words)) << host.messages[0].toStdString();
    EXPECT_EQ(Rows().size(), 1);
}

const TitleCase kTitleCases[] = {
    {"Empty", QStringLiteral("   "), QStringLiteral("κενός")},
    {"TheBase", QStringLiteral("ΒΑΣΙΚΕΣ ΡΥΘΜΙΣΕΙΣ"), QStringLiteral("Υπάρχει ήδη")},
    {"AnotherOne", QStringLiteral("στενή"), QStringLiteral("Υπάρχει ήδη")},
};

// Names each instance after its case, as in Editor/EditorTitleTest.TheBase.
INSTANTIATE_TEST_SUITE_P(Editor, EditorTitleTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The trigger makes every UPDATE on RS abort, so both the font-size save and the rename fail. Each
// failure adds one message, and RS must match the snapshot taken before.
TEST_F(EditorTest, AFailedSaveLeavesTheSetupsAsTheyWere)
{
    Insert(3, QStringLiteral("rTG100"), QStringLiteral("Στενή"), 1,
           QStringLiteral("#page {FontSize=9}\n"));
    // Chosen so the dialog opens showing set-up 3 rather than the base.
    StoreSelectedSetupId(QStringLiteral("rTG100"), 1, 3);
    const QStringList before = Rows();
    // RAISE(ABORT) fails the UPDATE statement itself, which the code sees as a failed save.
    reports.Execute(QStringLiteral("CREATE TRIGGER FailSave BEFORE UPDATE ON RS "
                                   "BEGIN SELECT RAISE(ABORT, 'δοκιμή'); END"));
    Edit([&](frmPrintDetails &window) {
        ASSERT_EQ(window.ShownSetup(), 3);
        Find<QDoubleSpinBox>(window, "txtFontSize")->setValue(11);
        EXPECT_FALSE(window.SaveSetup());
        host.drivers.push_back(Title(QStringLiteral("Φαρδιά")));
        Find<QPushButton>(window, "cmdRename")->click();
        // Answers "no" to the unsaved-changes question raised on closing, so nothing is stored
        // then either.
        host.answerYes = false; // leave without saving
    });
    // Dropped because the database is shared by later tests that update RS.
    reports.Execute(QStringLiteral("DROP TRIGGER FailSave"));
    EXPECT_EQ(Rows(), before);
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("δεν αποθηκεύτηκαν")));
    EXPECT_EQ(host.questions.size(), 1); // the unsaved font size, on closing
}

// The rename shows at once in the combo. The shared set-up 4 cannot be deleted, and deleting the
// user's own set-up 3 returns the dialog to the base, leaving only row 4.
TEST_F(EditorTest, RenameAndDeleteOwnSetups)
{
    Insert(3, QStringLiteral("rTG100"), QStringLiteral("Στενή"), 1);
    Insert(4, QStringLiteral("rTG100"), QStringLiteral("Κοινή"), 0);
    StoreSelectedSetupId(QStringLiteral("rTG100"), 1, 3);
    Edit([&](frmPrintDetails &window) {
        host.drivers.push_back(Title(QStringLiteral("Φαρδιά")));
        Find<QPushButton>(window, "cmdRename")->click();
        EXPECT_EQ(Find<QComboBox>(window, "cmbSetup")->currentText(), QStringLiteral("Φαρδιά"));
        window.ShowSetup(4);
        EXPECT_FALSE(Find<QPushButton>(window, "cmdDelete")->isEnabled()); // shared: stays
        window.ShowSetup(3);
        Find<QPushButton>(window, "cmdDelete")->click();
        EXPECT_EQ(window.ShownSetup(), 0);
    });
    EXPECT_EQ(Rows().size(), 1);
    EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("4|Κοινή")));
    // Nothing was left unsaved here, so the one question is the one the delete asks.
    EXPECT_EQ(host.questions.size(), 1);
}

// A set-up deleted at another workstation between the dialog's read and its save or rename:
// told, nothing stored, and the list read again as it stands.
TEST_F(EditorTest, ASetupDeletedElsewhereIsToldAndTheListReadAgain)
{
    // Save and rename must behave the same when the row they would update is gone; both cases run
    // in one test.
    struct Case {
        const char *name;
        const char *button;
        bool rename; // a title is asked first
    };
    const Case cases[] = {{"save", "cmdSave", false}, {"rename", "cmdRename", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for both cases, so RS and the host's records are reset by hand on each
        // pass.
        reports.Execute(QStringLiteral("DELETE FROM RS"));
        host.messages.clear();
        host.questions.clear();
        Insert(3, QStringLiteral("rTG100"), QStringLiteral("Στενή"), 1,
               QStringLiteral("#page {FontSize=9}\n"));
        StoreSelectedSetupId(QStringLiteral("rTG100"), 1, 3);
        QStringList listed;
        Edit([&](frmPrintDetails &window) {
            ASSERT_EQ(window.ShownSetup(), 3);
            // An unsaved change that must neither be stored nor be asked about on closing.
            Find<QDoubleSpinBox>(window, "txtFontSize")->setValue(11);
            // The other workstation deletes it and adds one of its own.
            reports.Execute(QStringLiteral("DELETE FROM RS WHERE id = 3"));
            Insert(4, QStringLiteral("rTG100"), QStringLiteral("Κοινή"), 0);
            if (c.rename)
                host.drivers.push_back(Title(QStringLiteral("Φαρδιά")));
            Find<QPushButton>(window, c.button)->click();
            EXPECT_EQ(window.ShownSetup(), 0);
            auto *setups = Find<QComboBox>(window, "cmbSetup");
            for (int i = 0; i < setups->count(); ++i)
                listed << setups->itemText(i);
        });
        ASSERT_EQ(host.messages.size(), 1) << host.messages.join(u'\n').toStdString();
        EXPECT_TRUE(host.messages[0].contains(
            QStringLiteral("Η ρύθμιση εκτύπωσης έχει διαγραφεί από άλλο Χρήστη! Καμία αλλαγή "
                           "δεν αποθηκεύτηκε· ο κατάλογος των ρυθμίσεων διαβάζεται ξανά.")))
            << host.messages[0].toStdString();
        // Only the other workstation's shared row remains; set-up 3 was not written back.
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("4|Κοινή|0|")});
        // The combo holds the list read again: the base entry, then the new shared set-up.
        EXPECT_EQ(listed, (QStringList{kBaseSetupTitle, QStringLiteral("Κοινή")}));
        EXPECT_TRUE(host.questions.isEmpty()); // nothing left to save on closing
    }
}

// The paper picked in the parameters dialog is saved in user settings under the report key. The
// printer name stays empty because no printer was picked.
TEST_F(EditorTest, PrintParametersKeepPrinterAndPaperForTheUser)
{
    ReportEngine engine(host);
    reporttest::ListProvider provider;
    ASSERT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση"), kSetupScript,
                                  QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"), Folder(),
                                  1));
    host.drivers.push_back([](QDialog &dialog) {
        auto *paper = dialog.findChild<QComboBox *>(QStringLiteral("cmbPaper"));
        // findData matches the item data, so the paper combo must carry paper names such as "A3"
        // as data.
        paper->setCurrentIndex(paper->findData(QStringLiteral("A3")));
        dialog.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        return dialog.result();
    });
    engine.EditPrintParameters();
    EXPECT_EQ(settings::Text(settings::Scope::User, PaperKey(QStringLiteral("rTG100"))),
              QStringLiteral("A3"));
    EXPECT_EQ(settings::Text(settings::Scope::User, PrinterNameKey(QStringLiteral("rTG100"))),
              QString());
}

} // namespace

namespace {

// Runs only when grabs are wanted. The stored set-up is landscape, with font size 9 and c2 hidden,
// so the grabbed window shows non-default values.
TEST_F(EditorTest, PrintDetailsScreenshot)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    Insert(3, QStringLiteral("rTG100"), QStringLiteral("Χωρίς όνομα"), 1,
           QStringLiteral("#page {orientation=L, FontSize=9}\n#mcol {key=c2, vis=F}\n"));
    StoreSelectedSetupId(QStringLiteral("rTG100"), 1, 3);
    bool grabbed = false;
    Edit([&](frmPrintDetails &window) {
        grabbed = fixtures::GrabWindow(&window, "frmPrintDetails");
    });
    EXPECT_TRUE(grabbed);
}

TEST_F(EditorTest, PrintParametersScreenshot)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    ReportEngine engine(host);
    reporttest::ListProvider provider;
    ASSERT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση"), kSetupScript,
                                  QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"), Folder(),
                                  1));
    bool grabbed = false;
    // The grab is taken and the dialog rejected, so nothing is saved.
    host.drivers.push_back([&](QDialog &dialog) {
        grabbed = fixtures::GrabWindow(&dialog, QStringLiteral("frmPrintParameters"));
        return int(QDialog::Rejected);
    });
    engine.EditPrintParameters();
    EXPECT_TRUE(grabbed);
}

} // namespace
