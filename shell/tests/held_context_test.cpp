// The words that refuse a save under another context name what the record was opened for and
// what is current, never in the same words: a month's term whose date moved into another month
// names the month of the date, two companies of one name their tax numbers.
#include "shell/context/held_context.h"
#include "shell/context/working_context.h"
#include "testing/data_folder_fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One side of the comparison: the held side fills a HeldContext, the current side the
// WorkingContext fields.
struct HeldSide {
    int companyId;
    const char *companyName;
    const char *taxNo;
    int payTermId;
    const char *payTermName;
    QDate workDate;
};

// key selects what the comparison covers: company only, or company and period.
struct HeldTextCase {
    const char *name;
    HeldSide held;
    HeldSide now;
    shell::HeldKey key;
    const char *heldWords; // the first «…» of the text
    const char *nowWords;  // the second
};

// First case: same period and name, but 31 January against 10 February, so both sides add the
// month of their date. Second: periods differ, so the period alone names each side. Third: same
// company name with different ids, so the tax numbers tell them apart.
const HeldTextCase kHeldTexts[] = {
    {"date into the next month",
     {1, "Άλφα", "094014201", 1, "Ιανουάριος", QDate(2027, 1, 31)},
     {1, "Άλφα", "094014201", 1, "Ιανουάριος", QDate(2027, 2, 10)},
     shell::HeldKey::CompanyAndPeriod,
     "2027/Ιανουάριος, μήνας ημ/νίας Ιανουάριος 2027",
     "2027/Ιανουάριος, μήνας ημ/νίας Φεβρουάριος 2027"},
    {"another period",
     {1, "Άλφα", "094014201", 5, "Μάιος", QDate(2024, 5, 31)},
     {1, "Άλφα", "094014201", 4, "Απρίλιος", QDate(2024, 4, 30)},
     shell::HeldKey::CompanyAndPeriod,
     "2024/Μάιος",
     "2024/Απρίλιος"},
    {"another company of the same name",
     {1, "Άλφα", "094014201", 5, "Μάιος", QDate(2024, 5, 31)},
     {2, "Άλφα", "099999999", 5, "Μάιος", QDate(2024, 5, 31)},
     shell::HeldKey::Company,
     "Άλφα, ΑΦΜ 094014201",
     "Άλφα, ΑΦΜ 099999999"},
};

// Lets gtest print a parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const HeldTextCase &c, std::ostream *out)
{
    *out << c.name;
}

class HeldTextTest : public ::testing::TestWithParam<HeldTextCase> {
protected:
    // Runs after data and context are built, in their declared order, and opens the fixture's
    // database into the context before each test.
    HeldTextTest() { context.AppDatabase = db::Database::Open(data.databasePath()); }

    fixtures::DataFolder data;
    shell::WorkingContext context;
};

TEST_P(HeldTextTest, NamesWhatDiffersInOtherWords)
{
    const HeldTextCase &c = GetParam();
    const shell::HeldContext held{c.held.companyId,
                                  QString::fromUtf8(c.held.companyName),
                                  QString::fromUtf8(c.held.taxNo),
                                  1,
                                  std::int16_t(c.held.payTermId),
                                  QString::fromUtf8(c.held.payTermName),
                                  c.held.workDate};
    context.CurrentCompanyId = c.now.companyId;
    context.CurrentCompanyName = QString::fromUtf8(c.now.companyName);
    context.CurrentCompanyTaxNo = QString::fromUtf8(c.now.taxNo);
    context.CurrentPayTermId = std::int16_t(c.now.payTermId);
    context.CurrentPayTermName = QString::fromUtf8(c.now.payTermName);
    context.WorkDate = c.now.workDate;

    const QString text = shell::HeldChangeText(held, context, c.key);
    QStringList quoted;
    // Captures what lies between each pair of guillemets; globalMatch returns them in text order,
    // and exactly the two expected parts must be found.
    const QRegularExpression words(QStringLiteral("«([^»]*)»"));
    for (auto it = words.globalMatch(text); it.hasNext();)
        quoted << it.next().captured(1);
    EXPECT_EQ(quoted, (QStringList{QString::fromUtf8(c.heldWords), QString::fromUtf8(c.nowWords)}))
        << text.toStdString();
}

// Spaces become underscores, since gtest parameter names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HeldTextTest, ::testing::ValuesIn(kHeldTexts),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
