#include "apd_fixture.h"

#include "files/insurance/apd_records.h"
#include "files/insurance/apd_run.h"
#include "platform/files/files.h"
#include "shell/check_results.h"
#include "testing/files_fixture.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace apdtest {

namespace {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// January 2023 with the Christmas box: employee A of the first company with a monthly pay, a
// tax-settlement pay of January and the Christmas bonus of December 2022; employee B of the
// second company paid by the day on a contract from 10/1/2023, whose contract type declares two
// extra lines (2 and 4).
class ApdFileTest : public ApdTest {
protected:
    void SetUp() override
    {
        ApdTest::SetUp();
        files::SetExportFolder(exports.path());
        db().Execute(QStringLiteral(
            "UPDATE Companies SET CompanyIKACode = '125', CompanyIKADescription = 'Αθηνών', "
            "CompanyIKAAddress = 'Πανεπιστημίου', CompanyIKAAddrNumber = '10', "
            "CompanyIKAZipCode = '10671', CompanyIKAArea = 'Αθήνα' WHERE Id = 1"));
        db().Execute(QStringLiteral("UPDATE SystemPayOut SET IKA = -1 WHERE Code IN ('F01', "
                                    "'F03', 'F04')"));
        a = Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("111111111"));
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET IKANumber = '123456789', AMKA = "
                                    "'01018012345', FathersName = 'Γεώργιος', MothersName = "
                                    "'Μαρία', DateOfBirth = '1980-01-01' WHERE Id = ?"),
                     {static_cast<long long>(a)});
        b = Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                     QStringLiteral("222222222"));
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET IKANumber = '987654321', AMKA = "
                                    "'02029023456', FathersName = 'Νίκος', MothersName = "
                                    "'Ελένη', DateOfBirth = '1990-02-02' WHERE Id = ?"),
                     {static_cast<long long>(b)});
        a1 = Contract(a, 1);
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET TKAD = '8559', "
                                    "TSpecialityCode = '913010', TCoverPackCode = '101', "
                                    "TFullTime = -1, TAllWorkDays = -1, RelationStatus = 0 "
                                    "WHERE Id = ?"),
                     {static_cast<long long>(a1)});

        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Ημερομίσθιοι')"));
        dailyType = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, Expired) "
                                    "VALUES (?, 0)"),
                     {static_cast<long long>(dailyType)});
        dailyF01 = TypeItem("F01", 0, "", "", "");
        dailyF03 = TypeItem("F03", 2, "620", "123456", "150");
        dailyF04 = TypeItem("F04", 4, "620", "123456", "150");
        std::swap(type, dailyType);
        b2 = Contract(b, 2);
        std::swap(type, dailyType);
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET TBranch = '12', TKAD = '8532', "
                                    "TSpecialityCode = '913020', TSpecialInsurance = '0', "
                                    "TCoverPackCode = '101', PayWay = 2, StartDate = "
                                    "'2023-01-10', EndDate = NULL WHERE Id = ?"),
                     {static_cast<long long>(b2)});

        aJanuary = Pay("A-Jan23", a1, 1, 1, 2023);
        SetPay(aJanuary, 1000, 100, 50, "PayIkaDays = 25");
        aSettlement = Pay("A-Tax23", a1, 17, 1, 2023);
        aChristmas = Pay("A-Xmas22", a1, 14, 12, 2022);
        SetPay(aChristmas, 400, 40, 20, "PayIkaDays = 0");
        bJanuary = PayWithLines(b2, {{dailyF01, 200, 100}, {dailyF03, 10, 5}, {dailyF04, 6, 3}});
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayTotalBaseAmnt = 1075, PayIkaDays "
                                    "= 21.5, PayDayAmnt = 50 WHERE PayId = ?"),
                     {static_cast<long long>(bJanuary)});
        context.WorkDate = QDate(2023, 1, 31);
    }

    std::int64_t TypeItem(const char *code, int extraRow, const char *kad, const char *speciality,
                          const char *cover)
    {
        const auto text = [](const char *value) {
            return *value ? db::Value(QString::fromUtf8(value)) : db::Value();
        };
        db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                    "OrderNo, Expired, ExtraRowAPD, RKAd, RSpecialityCode, "
                                    "RCoverPackCode) SELECT ?, ID, 1, 0, ?, ?, ?, ? FROM "
                                    "SystemPayOut WHERE Code = ?"),
                     {static_cast<long long>(dailyType), extraRow, text(kad), text(speciality),
                      text(cover), QString::fromLatin1(code)});
        return db().LastInsertId();
    }

    struct Line {
        std::int64_t item;
        double employer;
        double employee;
    };
    std::int64_t PayWithLines(std::int64_t contract, const std::vector<Line> &lines)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID) SELECT MasterId, "
                                    "Id, 1, 1, 2023, 0 FROM TeachersRelations WHERE Id = ?"),
                     {static_cast<long long>(contract)});
        const std::int64_t pay = db().LastInsertId();
        for (const Line &line : lines)
            db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                        "RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
                                        "ClientPayOutExtraAmnt) VALUES (?, ?, ?, ?, 0)"),
                         {static_cast<long long>(pay), static_cast<long long>(line.item),
                          line.employer, line.employee});
        labels[pay] = "B-Jan23";
        return pay;
    }

    void SetPay(std::int64_t pay, double base, double employer, double employee, const char *set)
    {
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayTotalBaseAmnt = ?, %1 WHERE PayId = ?")
                         .arg(QString::fromUtf8(set)),
                     {base, static_cast<long long>(pay)});
        db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = ?, "
                                    "ClientPayOutAmnt = ? WHERE TeachersPay_PayID = ?"),
                     {employer, employee, static_cast<long long>(pay)});
    }

    // The declaration tool of the fixture, its clock on 10/2/2023.
    insurance::frmTeachersTools &Window()
    {
        insurance::frmTeachersTools &window = Tools();
        window.SetClock([] { return QDateTime(QDate(2023, 2, 10), QTime(9, 30)); });
        return window;
    }

    QString FilePath(const char *name = "CSL01") const
    {
        return QDir(exports.path()).filePath(QString::fromUtf8(name));
    }

    std::set<std::string> Marked()
    {
        std::set<std::string> marked;
        db::Recordset rows =
            db().Query(QStringLiteral("SELECT PayId FROM TeachersPay WHERE PayIsSendToAPD <> 0"));
        for (; !rows.Eof(); rows.MoveNext())
            marked.insert(labels.at(rows.Field(QStringLiteral("PayId")).toInt()));
        return marked;
    }

    QTemporaryDir exports;
    std::int64_t a = 0, b = 0, a1 = 0, b2 = 0, dailyType = 0;
    std::int64_t dailyF01 = 0, dailyF03 = 0, dailyF04 = 0;
    std::int64_t aJanuary = 0, aSettlement = 0, aChristmas = 0, bJanuary = 0;
};

TEST_F(ApdFileTest, TheFileEqualsTheGoldenFileAndItsPaysAreMarkedAfterIt)
{
    Window();
    Tick("chkLockRecords", true);
    Click("cmdCreateDisk");
    ASSERT_TRUE(QFileInfo::exists(FilePath())) << answers.Transcript().toStdString();
    ASSERT_EQ(Bytes(FilePath()), Bytes(QStringLiteral(APD_GOLDEN_DIR "/CSL01")))
        << answers.Transcript().toStdString();
    EXPECT_EQ(Marked(), (std::set<std::string>{"A-Jan23", "A-Xmas22", "B-Jan23"}));
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(answers.messages().back().text.startsWith(
        QStringLiteral("Το αρχείο που θα πρέπει να υποβάλλετε μέσω διαδικτύου στο ΙΚΑ, βρίσκεται "
                       "στον Κατάλογο '") +
        QDir::toNativeSeparators(exports.path())))
        << answers.Transcript().toStdString();
    EXPECT_EQ(fixtures::FilesIn(exports.path()), QStringList{QStringLiteral("CSL01")});
}

TEST_F(ApdFileTest, EachRefusalLeavesNoFileAndMarksNothing)
{
    const struct {
        const char *name;
        const char *sql;  // the change of data
        const char *said; // in the last box
    } cases[] = {
        {"MissingAmka", "UPDATE TeachersMaster SET AMKA = NULL WHERE SurName = 'Αλεξίου'", ""},
        {"NameWithADigit", "UPDATE TeachersMaster SET Name = 'Γιάννης2' WHERE SurName = 'Αλεξίου'",
         ""},
        {"NoBranchCode", "UPDATE Companies SET CompanyIKACode = NULL WHERE Id = 1",
         "Πρέπει να συμπληρώσετε όλα τα πεδία που αφορούν την ΑΠΔ στα Στοιχεία Εταιρίας."},
        {"BlankRegistrationNumber",
         "UPDATE TeachersMaster SET IKANumber = ' ' WHERE SurName = 'Βασιλείου'",
         "τον Αριθμό Μητρώου Εργαζομένου."},
        {"EarningsTooLarge",
         "UPDATE TeachersPay SET PayTotalBaseAmnt = 100000000 WHERE PayMonth = 1 AND PayTermId = 1 "
         "AND PayDayAmnt = 50",
         "Πεδίο: Αποδοχές"},
        {"NegativeContribution",
         "UPDATE TeachersPayOut SET ClientPayOutAmnt = -5 WHERE MasterPayOutAmnt = 10", "Αρνητικό"},
        {"CompanyTownWithATab",
         "UPDATE Companies SET CompanyIKAArea = 'Αθή' || char(9) || 'να' WHERE Id = 1",
         "Πεδίο: Πόλη"},
        {"ExtraLineSix", "UPDATE RelationsPayOut SET ExtraRowAPD = 6 WHERE RKAd = '620' AND "
                         "ExtraRowAPD = 4",
         "Επιπλέον Γραμμή ΑΠΔ"},
        {"LongSundayFlag", "UPDATE TeachersPay SET PaySundayWorked = '12' WHERE PayDayAmnt = 50",
         "Πεδίο: Κυριακές"},
        {"SuspensionWithoutDates", "UPDATE TeachersPay SET PayTermId = 38 WHERE PayDayAmnt = 50",
         " ΑΝΑΣΤΟΛΗΣ,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        db().Execute(QString::fromUtf8(c.sql));
        QFile earlier(FilePath());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run");
        earlier.close();
        Window();
        Tick("chkLockRecords", true);
        answers.Clear();
        answers.Drive([](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("frmTeachersResults"));
            return int(QDialog::Accepted);
        });
        Click("cmdCreateDisk");
        if (*c.said) {
            ASSERT_FALSE(answers.messages().empty());
            EXPECT_TRUE(answers.messages().back().text.contains(QString::fromUtf8(c.said)))
                << answers.Transcript().toStdString();
        }
        EXPECT_EQ(answers.dialogs().size(), *c.said ? 0u : 1u);
        EXPECT_TRUE(Marked().empty());
        // Refused before the file opened: the earlier file stays as it was.
        const bool refusedBeforeTheFile = std::string(c.name) == "NoBranchCode" ||
                                          std::string(c.name) == "CompanyTownWithATab";
        EXPECT_EQ(QFileInfo::exists(FilePath()), refusedBeforeTheFile);
        EXPECT_EQ(fixtures::FilesIn(exports.path()).size(), refusedBeforeTheFile ? 1 : 0);
        QFile::remove(FilePath());
    }
}

TEST_F(ApdFileTest, TheCheckResultsListTheCasesOfTheSelection)
{
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET AMKA = NULL"));
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Name = 'Γιάννης2' WHERE Id = ?"),
                 {static_cast<long long>(b)});
    Window();
    QStringList listed;
    QString heading;
    answers.Drive([&](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lsvTeachersResults"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0) + QLatin1Char('|') +
                          list->topLevelItem(i)->text(1);
        return int(QDialog::Accepted);
    });
    Click("cmdCreateDisk");
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Αλεξίου|Άννα"),
                                   QStringLiteral("Βασιλείου|Γιάννης2")}));
    EXPECT_FALSE(QFileInfo::exists(FilePath()));
}

TEST_F(ApdFileTest, ScreenshotOfTheCheckResults)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET AMKA = NULL"));
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Name = 'Γιάννης2' WHERE Id = ?"),
                 {static_cast<long long>(b)});
    Window();
    bool grabbed = false;
    answers.Drive([&](QDialog &dialog) {
        shelltest::Find<QPushButton>(&dialog, QStringLiteral("cmdDetails"))->click();
        grabbed = fixtures::GrabWindow(&dialog, QStringLiteral("frmTeachersResults_Apd"));
        return int(QDialog::Accepted);
    });
    Click("cmdCreateDisk");
    EXPECT_TRUE(grabbed);
}

TEST_F(ApdFileTest, AnEmptyOsykListRefusesItsCheckAtOnce)
{
    db().Execute(QStringLiteral("DELETE FROM Osyk_all"));
    Window();
    Tick("chkOSYK", true);
    Click("cmdCreateDisk");
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(answers.messages().back().text.contains(QStringLiteral("ΟΣΥΚ")));
    EXPECT_TRUE(fixtures::FilesIn(exports.path()).isEmpty());
}

TEST_F(ApdFileTest, AFailedMarkingMarksNoneAndLeavesTheFile)
{
    db().Execute(QStringLiteral(
        "CREATE TRIGGER RefuseMark BEFORE UPDATE OF PayIsSendToAPD ON TeachersPay WHEN "
        "NEW.PayId = %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
                     .arg(bJanuary));
    Window();
    Tick("chkLockRecords", true);
    Click("cmdCreateDisk");
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(Bytes(FilePath()), Bytes(QStringLiteral(APD_GOLDEN_DIR "/CSL01")));
    ASSERT_GE(answers.messages().size(), 2u);
    EXPECT_TRUE(answers.messages()[answers.messages().size() - 2].text.contains(
        QStringLiteral("η προστασία των εγγραφών απέτυχε")));
}

TEST_F(ApdFileTest, NoDeclaredRowGivesTotalsOfZeroAndEof)
{
    db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = 0, "
                                "ClientPayOutAmnt = 0"));
    Window();
    Tick("chkLockRecords", true);
    Click("cmdCreateDisk");
    const QByteArray file = Bytes(FilePath());
    ASSERT_EQ(file.size(), 414 + 2 + 3 + 2) << answers.Transcript().toStdString();
    EXPECT_EQ(file.mid(336, 32), QByteArray("00000000000000000000000000000000"));
    EXPECT_TRUE(file.endsWith("\r\nEOF\r\n"));
    EXPECT_TRUE(Marked().empty());
}

TEST_F(ApdFileTest, BothFundsStandSideBySideAndARerunReplaces)
{
    Window();
    Click("cmdCreateDisk");
    const QByteArray first = Bytes(FilePath());
    Choose("cmbAPDType", 1);
    Click("cmdCreateDisk");
    EXPECT_EQ(fixtures::FilesIn(exports.path()),
              (QStringList{QStringLiteral("CSL01"), QStringLiteral("CSL01[ΤΕΚΑ]")}));
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = 20 WHERE PayId = ?"),
                 {static_cast<long long>(aJanuary)});
    Choose("cmbAPDType", 0);
    Click("cmdCreateDisk");
    const QByteArray second = Bytes(FilePath());
    EXPECT_NE(first, second);
    EXPECT_EQ(second.mid(336, 8), QByteArray("00000042"));
}

} // namespace apdtest
