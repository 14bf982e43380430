/*
 * Checks that a freshly created data folder holds the fixed rows the rest of the system relies on.
 * Each case runs a query returning one value and compares it, as text, with the expected string.
 * The test ends by checking that the System row records layout 4 at the current upgrade marker,
 * and that the upgrade chain's last step leads to that same marker.
 */
#include "schema/upgrade/upgrade.h"
#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

namespace {

// Rows whose values the rest of the system relies on. Authored rows are checked only where the
// system relies on their shape (codes, ids, yes/no storage), never for their guessed texts.
TEST(CodeRows, HoldTheValuesTheSystemReliesOn)
{
    // Queries that join several columns with '/' compare them in one string. Yes/no columns are
    // stored as -1 and 0, so "-1/0/0" reads yes, no, no. The printf checks tie each code to its
    // id, e.g. ID 7 must carry Code 'S07' in SystemPayIn and 'F07' in SystemPayOut.
    const struct {
        // The AU_Date check yields 1 when the date is today or yesterday in local time, so a
        // folder created just before midnight and tested just after still passes.
        const char *query;
        // Osyk_Kpk keeps its rates as text with a decimal comma, so the rate check replaces commas
        // before casting and requires cPRC + mPRC = aPRC within 0.0001. For code 071, 12,72 +
        // 21,38 gives 34.10, so its aPRC must read 34,10. The substr checks require two
        // descriptions to keep their trailing space.
        const char *expected;
    } cases[] = {
        // settings row
        {"SELECT count(*) FROM System", "1"},
        {"SELECT CheckCoverPackCode || '/' || IncludeSuspend || '/' || FMYIsGlobal FROM System",
         "-1/0/0"},
        {"SELECT AU_Checked || '/' || AU_Schedule || '/' || (AU_Date BETWEEN date('now', "
         "'localtime', '-1 day') AND date('now', 'localtime')) "
         "FROM System",
         "-1/1/1"},
        {"SELECT SMTPServerPort || '/' || SMTPConnectTimeout || '/' || emailFrom || '/' || "
         "emailFromDisplayName || '/' || emailBcc FROM System",
         "25/60/email/StatusBar/email"},
        {"SELECT count(*) FROM Stations WHERE Code = 1", "1"},
        // earnings and deduction items: codes follow the ids, yes/no is -1 or 0
        {"SELECT count(*) FROM SystemPayIn WHERE Code = printf('S%02d', ID) AND System = 1", "31"},
        {"SELECT count(*) FROM SystemPayIn", "31"},
        {"SELECT Description FROM SystemPayIn WHERE Code = 'S01'", "Βασικός Μισθός"},
        {"SELECT Description || '/' || ShortDescription FROM SystemPayIn WHERE Code = 'S06'",
         "Οικογενειακή Παροχή/Οικ. Παρ."},
        {"SELECT Description FROM SystemPayIn WHERE Code = 'S29'",
         "Οικειοθελής Πρόσθετη Παροχή εξ Ελευθεριότητας"},
        {"SELECT count(*) FROM SystemPayOut WHERE Code = printf('F%02d', ID)", "30"},
        {"SELECT count(*) FROM SystemPayOut", "30"},
        {"SELECT count(*) FROM SystemPayOut WHERE IKA NOT IN (0, -1) OR FMY NOT IN (0, -1) "
         "OR MaxAmntIKA NOT IN (0, -1)",
         "0"},
        {"SELECT Description FROM SystemPayOut WHERE Code = 'F01'", "ΙΚΑ+ΕΤΕΑΕΠ"},
        {"SELECT count(*) FROM SystemPayOut WHERE Code IN ('F03', 'F04', 'F08', 'F17') "
         "AND Description LIKE '% (νυν Ε.Τ.Ε.Α.Ε.Π.)' "
         "AND ShortDescription LIKE '% (νυν Ε.Τ.Ε.Α.Ε.Π.)'",
         "4"},
        {"SELECT Description FROM SystemPayOut WHERE Code = 'F22'", "Ε.Τ.Ε.Α.Ε.Π."},
        {"SELECT group_concat(Code) FROM (SELECT Code FROM SystemPayOut WHERE FMY <> 0 ORDER BY "
         "Code)",
         "F06,F21"},
        {"SELECT MaxAmntIKA FROM SystemPayOut WHERE Code = 'F16'", "-1"},
        {"SELECT MaxAmntIKA FROM SystemPayOut WHERE Code = 'F17'", "-1"},
        {"SELECT IKA || '/' || MaxAmntIKA FROM SystemPayOut WHERE Code = 'F28'", "-1/-1"},
        {"SELECT Description FROM SystemPayOut WHERE Code = 'F30'", "ΠΟΡΟΣ ΥΠΕΡ e-ΕΦΚΑ (ΕΠΙΚ.)"},
        {"SELECT InitialClientPrc FROM SystemPayOut WHERE Code = 'F10'", "0.5"},
        // amount tables: the engine chooses by id
        {"SELECT group_concat(ID || Code) FROM (SELECT * FROM SystemTableDef ORDER BY ID)",
         "1R01,2R02,3R03,4R04,5R05"},
        // pay terms
        {"SELECT count(*) FROM PayTerms", "41"},
        {"SELECT count(*) FROM PayTerms WHERE Id = 39 OR Id = 99", "0"},
        {"SELECT count(*) FROM PayTerms WHERE Id < 13 AND PayTermMonth = Id", "12"},
        {"SELECT PayTermMonth FROM PayTerms WHERE Id = 17", "12"},
        {"SELECT PayTerm || '/' || PayTermShort FROM PayTerms WHERE Id = 32",
         "Αναδρομικές Εισφορές/Αναδρ. Εισφορές"},
        {"SELECT unicode(PayTerm) FROM PayTerms WHERE Id = 33", "77"}, // a Latin "M"
        {"SELECT PayTerm FROM PayTerms WHERE Id = 35", "Καταβληθείσες Ανείσπρακτες Αποδοχές"},
        {"SELECT count(*) FROM PayTerms WHERE Id IN (40, 41) AND PayTermPrc = 1.04166", "2"},
        {"SELECT PayTermShort FROM PayTerms WHERE Id = 38", "Αναστ. Σύμβ. Εργ"},
        // labour-registry kinds: fixed ids
        {"SELECT count(*) FROM WTOTypes", "40"},
        {"SELECT Code FROM WTOTypes WHERE Id = 1", "ΜΕ"},
        {"SELECT Code FROM WTOTypes WHERE Id = 5", "ΑΔΚΑΝ"},
        {"SELECT Code FROM WTOTypes WHERE Id = 40", "ΩΑΑΛ"},
        {"SELECT min(Id) || '-' || max(Id) || '/' || count(*) FROM WTOTypes "
         "WHERE Category = 'Αδειών'",
         "5-40/36"},
        {"SELECT substr(Description, -1) FROM WTOTypes WHERE Code = 'ΑΔΘΣΥΓ'", " "},
        // work types and report catalogue
        {"SELECT group_concat(WorkTypeType) FROM (SELECT * FROM WorkTypes ORDER BY Id)",
         "ΕΡΓ,ΤΗΛ,ΜΕ,ΑΝ"},
        {"SELECT group_concat(c) FROM (SELECT ScriptMenu * 100 + ScriptNo AS c FROM Scripts "
         "WHERE ScriptSystem = -1 AND ScriptObject = 'Teachers' ORDER BY c)",
         "100,101,102,200,300,301,400,401,402,403,404,406,504,505,506,507,508,509,510,512,513,"
         "514,517,518,520,524,700,701,702,703,704,705,707,708,709,710,711,712,720,722"},
        {"SELECT group_concat(c) FROM (SELECT ScriptMenu * 100 + ScriptNo AS c FROM Scripts WHERE "
         "ScriptTitle IN ('Συμβάσεις Εργαζομένων', 'Κατάσταση Προσωπικού και Ωρών Εργασίας', "
         "'Βιβλίο Αδειών') ORDER BY c)",
         "200,404,517"},
        // cover packages
        {"SELECT count(*) FROM MatchingKPK", "222"},
        {"SELECT kpk2 FROM MatchingKPK WHERE kpk1 = '45'", "3111"},
        {"SELECT count(*) FROM MatchingKPK WHERE kpk1 LIKE '0%'", "0"},
        {"SELECT count(*) FROM Osyk_Kpk WHERE DateFrom IS NULL", "0"},
        {"SELECT count(*) FROM Osyk_Kpk WHERE abs(CAST(replace(cPRC, ',', '.') AS REAL) + "
         "CAST(replace(mPRC, ',', '.') AS REAL) - CAST(replace(aPRC, ',', '.') AS REAL)) > 0.0001",
         "0"},
        {"SELECT cPRC || '/' || mPRC || '/' || DateFrom FROM Osyk_Kpk WHERE Code = '071'",
         "12,72/21,38/201701"},
        {"SELECT count(*) FROM Osyk_Kpk WHERE Code = '101' AND DateFrom = '201906'", "1"},
        {"SELECT substr(Description, -1) FROM Osyk_Kpk WHERE Code = '080'", " "},
        {"SELECT count(*) FROM Osyk_All WHERE Kad_Code = '0835' AND DateTo = '999912'", "8"},
    };
    // One folder serves every case, since the queries only read.
    fixtures::DataFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        // Values are compared through toString, so a count of 31 must read "31" and a real 0.5
        // must read "0.5".
        EXPECT_EQ(folder.db().Scalar(QString::fromUtf8(c.query)).toString(),
                  QString::fromUtf8(c.expected));
    }
    // A new database has run the whole chain: layout 4 at the chain's last marker.
    EXPECT_EQ(folder.db()
                  .Scalar(QStringLiteral("SELECT UpdateVersion || '/' || CheckVersion FROM System"))
                  .toString(),
              QStringLiteral("4/") + schema::kCurrentMarker);
    // Ties kCurrentMarker to the chain, so adding a step without moving the marker fails here.
    EXPECT_EQ(schema::UpgradeSteps().back().toMarker, schema::kCurrentMarker);
}

} // namespace
