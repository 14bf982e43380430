// The period an earnings certificate states, found from the contracts of the year.

#include "reports/general/document_period.h"
#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

namespace {

// One case of the period test: the mode, employee 1's extra contracts in company 1, whether an IKA
// number is given, and the From and To texts expected for 2020.
struct DocumentPeriodCase {
    const char *name;
    reports::PeriodMode mode;
    const char *contracts; // "(PayWay, StartDate, EndDate)" rows of employee 1 in company 1
    // When false, FindDocumentPeriod gets std::nullopt in place of the IKA number, and the case
    // expects the whole year even with a contract from September.
    bool withCompany;
    const char *from;
    const char *to;
};

// Parametrized over DocumentPeriodCase, so each entry of the list below runs as a test of its own
// on a fresh data folder.
class DocumentPeriodTest : public ::testing::TestWithParam<DocumentPeriodCase> {};

TEST_P(DocumentPeriodTest, FindsThePeriodOfTheYear)
{
    const DocumentPeriodCase &c = GetParam();
    fixtures::DataFolder folder;
    // Companies 1 and 2 share IKA number '123' and company 3 has '999'; the two contract rows here
    // give employee 1 a contract only under '999' and employee 2 one under '123'.
    folder.db().ExecuteScript(QStringLiteral(
        "INSERT INTO Companies (Id, CompanyCode, Company, IKANo) VALUES (1, 1, 'Άλφα', '123'),"
        "  (2, 2, 'Άλφα Παράρτημα', '123'), (3, 3, 'Βήτα', '999');"
        "INSERT INTO Relations (Id, Relation) VALUES (1, 'Καθηγητής');"
        "INSERT INTO TeachersMaster (Id, SurName, Name) VALUES (1, 'Αλεξίου', 'Άννα'),"
        "  (2, 'Βασιλείου', 'Βασίλης');"
        // Contracts of another company's IKA number and of another employee count for nothing.
        "INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, PayWay, StartDate, "
        "  EndDate) VALUES (1, 3, 1, 1, '2020-05-05', NULL), (2, 1, 1, 1, '2020-06-06', NULL);"));
    // An empty contracts text leaves employee 1 with no contract under '123'. Otherwise the
    // triples become a VALUES list, and SELECT 1, 1, 1, * puts MasterId 1, CompanyId 1 and
    // RelationId 1 before each one.
    if (*c.contracts)
        folder.db().ExecuteScript(
            QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                           "PayWay, StartDate, EndDate) SELECT 1, 1, 1, * FROM (VALUES %1);")
                .arg(QString::fromUtf8(c.contracts)));
    // Asks for employee 1 in 2020, passing IKA number '123' only when the case asks for it.
    const reports::DocumentPeriod p = reports::FindDocumentPeriod(
        folder.db(), c.withCompany ? std::optional<QString>(QStringLiteral("123")) : std::nullopt,
        1, 2020, c.mode);
    // Both sides are compared as std::string, so a failure prints the expected and found dates as
    // text.
    EXPECT_EQ(p.FromText.toStdString(), c.from);
    EXPECT_EQ(p.ToText.toStdString(), c.to);
}

using PM = reports::PeriodMode;
// The text the Blank mode is expected to give on both sides, 31 dots whatever the contracts.
constexpr const char *kDots31 = "...............................";

// Case by case: "OpenSinceSeptember" gives 01/09/2020 to 31/12/2020. The same contract with no IKA
// number, or an open one from 2018, gives the whole year. With three contracts of the year before
// the newest, the start is the oldest of them (01/03/2020); with four, the whole year. When the
// newest ends in 2021, the end stays 31/12/2020.
INSTANTIATE_TEST_SUITE_P(
    Year2020, DocumentPeriodTest,
    ::testing::Values(
        DocumentPeriodCase{"WholeYearWhateverTheContracts", PM::WholeYear,
                           "(1, '2020-09-01', '2020-10-31')", true, "01/01/2020", "31/12/2020"},
        DocumentPeriodCase{"BlanksBothSides", PM::Blank, "(1, '2020-09-01', NULL)", true, kDots31,
                           kDots31},
        DocumentPeriodCase{"NoContractTheWholeYear", PM::FromContracts, "", true, "01/01/2020",
                           "31/12/2020"},
        DocumentPeriodCase{"NoCompanyRowTheWholeYear", PM::FromContracts, "(1, '2020-09-01', NULL)",
                           false, "01/01/2020", "31/12/2020"},
        DocumentPeriodCase{"OpenSince2018TheWholeYear", PM::FromContracts,
                           "(1, '2018-09-01', NULL)", true, "01/01/2020", "31/12/2020"},
        DocumentPeriodCase{"OpenSinceSeptember", PM::FromContracts, "(1, '2020-09-01', NULL)", true,
                           "01/09/2020", "31/12/2020"},
        DocumentPeriodCase{"EndsInJuneAfterOneEndingInMarch", PM::FromContracts,
                           "(1, '2020-04-01', '2020-06-30'), (1, '2018-09-01', '2020-03-31')", true,
                           "01/01/2020", "30/06/2020"},
        DocumentPeriodCase{"ASalariedNewestGivesWayToAnOlderOpenOne", PM::FromContracts,
                           "(0, '2020-10-01', '2020-11-30'), (1, '2020-03-01', NULL)", true,
                           "01/03/2020", "31/12/2020"},
        DocumentPeriodCase{"ASalariedNewestStaysBeforeAnEndedOne", PM::FromContracts,
                           "(0, '2020-10-01', NULL), (1, '2020-03-01', '2020-06-30')", true,
                           "01/03/2020", "31/12/2020"},
        DocumentPeriodCase{"FourOlderContractsOfTheYearTheWholeYear", PM::FromContracts,
                           "(1, '2020-11-01', '2021-06-30'), (1, '2020-09-01', '2020-10-31'), "
                           "(1, '2020-06-01', '2020-08-31'), (1, '2020-03-01', '2020-05-31'), "
                           "(1, '2020-02-01', '2020-02-28')",
                           true, "01/01/2020", "31/12/2020"},
        DocumentPeriodCase{"ThreeOlderContractsOfTheYearTheOldestStart", PM::FromContracts,
                           "(1, '2020-11-01', '2021-06-30'), (1, '2020-09-01', '2020-10-31'), "
                           "(1, '2020-06-01', '2020-08-31'), (1, '2020-03-01', '2020-05-31')",
                           true, "01/03/2020", "31/12/2020"},
        DocumentPeriodCase{"RunsIntoNextYearAfterOneFromAnEarlierYear", PM::FromContracts,
                           "(1, '2020-09-01', '2021-06-30'), (1, '2019-09-01', '2020-06-30')", true,
                           "01/01/2020", "31/12/2020"},
        DocumentPeriodCase{"EndedInTheYearAfterTwoOfTheYear", PM::FromContracts,
                           "(1, '2020-09-01', '2020-11-30'), (1, '2020-05-01', '2020-06-30'), "
                           "(1, '2019-01-01', '2020-03-31')",
                           true, "01/01/2020", "30/11/2020"}),
    [](const ::testing::TestParamInfo<DocumentPeriodCase> &info) {
        // The case name becomes the test's suffix, so each name must be unique and made of
        // letters, digits or underscores.
        return std::string(info.param.name);
    });

} // namespace
