#include "platform/report/print_setup_store.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/report/setups.h"
#include "report_test_support.h"
#include "testing/data_folder_fixture.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace report;

namespace {

const QString kScript = QStringLiteral(
    "#CacheTable {\"SurName TEXT(40)\", \"Name TEXT(30)\"}\n"
    "#mcol {key=c1, w=50%, label=Επώνυμο}\n#mcol {key=c2, w=50%, label=Όνομα}\n"
    "#line {key=D1} #col {mCol=c1, field=SurName} #col {mCol=c2, field=Name} #lineEnd {}\n");

class SetupTest : public ::testing::Test {
protected:
    // One data folder for the suite: each test starts from an empty RS and no choices.
    static void SetUpTestSuite() { data = new fixtures::DataFolder; }
    static void TearDownTestSuite() { delete data; }

    void SetUp() override
    {
        reports = db::Database::Open(SetupDatabasePath(Folder()));
        reports.Execute(QStringLiteral("DELETE FROM RS"));
        for (const int user : {1, 2})
            StoreSelectedSetupId(QStringLiteral("rTG100"), user, 0);
    }

    static QString Folder() { return data->databaseFolder(); }

    void Insert(int id, const QString &key, const QString &title, int owner, const QString &def = {})
    {
        reports.Execute(QStringLiteral("INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, "
                                       "ModDate, Type) VALUES (?, ?, ?, 0, ?, ?, NULL, 0)"),
                        {id, key, title, def, owner});
    }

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
        reporttest::RecordingHost host;
        ReportEngine engine(host);
        reporttest::ListProvider provider;
        provider.engine = &engine;
        provider.rows = {{QStringLiteral("D1"), QStringLiteral("SurName,Name"),
                          QStringLiteral("'Παπαδόπουλος','Γιώργος'")}};
        EXPECT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση"), kScript,
                                      QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"),
                                      Folder(), userId))
            << host.messages.join(u'\n').toStdString();
        engine.Output(kPreview);
        QStringList texts;
        if (host.windows.empty())
            return texts;
        const auto *preview = dynamic_cast<frmReportPreview *>(host.windows.front().get());
        for (const PageItem &item : preview->Pages().pages.at(0).items)
            if (item.kind == PageItem::Kind::Text)
                texts << item.text;
        return texts;
    }

    static fixtures::DataFolder *data;
    db::Database reports;
};

fixtures::DataFolder *SetupTest::data = nullptr;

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
    EXPECT_EQ(store.FillSetupTitles(combo), 0);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemData(2).toInt(), 1);
}

TEST_F(SetupTest, AChoiceSurvivesANewStoreAndStaysWithItsUser)
{
    Insert(1, QStringLiteral("rTG100"), QStringLiteral("Στενή"), 1);
    Insert(2, QStringLiteral("rTG100"), QStringLiteral("Άλλου χρήστη"), 2);
    {
        PrintSetupStore store;
        store.Init(QStringLiteral("rTG100"), Folder(), 1);
        QComboBox combo;
        store.FillSetupTitles(combo);
        combo.setCurrentIndex(1);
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
    other.SelectSetupId(1); // not his: it does not apply
    EXPECT_EQ(other.CurrentSetupId(), 0);
}

TEST_F(SetupTest, AChosenSetupThatHidesAColumnPrintsWithoutIt)
{
    Insert(5, QStringLiteral("rTG100"), QStringLiteral("Χωρίς όνομα"), 1,
           QStringLiteral("#mcol {key=c2, vis=F}\n"));
    EXPECT_TRUE(Printed(1).contains(QStringLiteral("Γιώργος")));

    PrintSetupStore store;
    store.Init(QStringLiteral("rTG100"), Folder(), 1);
    store.SelectSetupId(5);
    const QStringList texts = Printed(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Παπαδόπουλος"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Γιώργος")));
    EXPECT_TRUE(Printed(2).contains(QStringLiteral("Γιώργος")));
}

} // namespace
