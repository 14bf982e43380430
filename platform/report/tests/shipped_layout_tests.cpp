/*
 * Lays out lines of the shipped report scripts with the real page layout. For each text item it
 * checks that the item keeps inside the right margin, that its measured width fits its cell, and
 * that every word in it is a whole word of that line's sources. ShippedReport opens a report in an
 * engine, which supplies the line items whose column values the program sets. It also parses the
 * same scripts itself for the line specs and column types, then places one line on a fresh page.
 * Each case names a report number, a line key and, optionally, a cache row and a first-column
 * text.
 */
#include "platform/report/cache_table.h"
#include "platform/report/cell_text.h"
#include "platform/report/pages.h"
#include "platform/report/script.h"
#include "report_test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A shipped report laid out as the program lays it out, on A4 in the script's orientation.
struct ShippedReport {
    reporttest::RecordingHost host;
    // Members are built in declaration order, so host exists before the engine that keeps it.
    ReportEngine engine{host};
    reporttest::ListProvider provider;
    ReportScript script;
    Document document;
    std::unique_ptr<PageLayout> layout = MakePageLayout();

    explicit ShippedReport(int number)
    {
        const QString dataDir = QStringLiteral(RAVELT_DATA_DIR);
        // Report 50's script is the common script, given both to the parser and to the engine.
        const QString common = ReportScriptText(50, dataDir);
        const QString text = ReportScriptText(number, dataDir);
        script = ParseScripts({{QStringLiteral("κοινό"), common}, {QString::number(number), text}});
        // No data folder is given, so no stored set-up is read.
        EXPECT_TRUE(engine.OpenReport(provider, QString::number(number), text, common,
                                      QStringLiteral("rTG%1").arg(number), QString(), 1));
        PaperSetup paper;
        // A fixed day, so any date the layout prints is the same on every run.
        paper.today = QDate(2024, 3, 5);
        // Begin must come before Place, which uses the paper, margins and fonts it sets up.
        layout->Begin(script, paper, document);
    }

    std::vector<PageItem> Place(const QString &key, const CacheRow &row)
    {
        // The key must name a line of the script, since the pointer is used without a check.
        const LineSpec &spec = *script.Line(key);
        const PrintLine line{spec, engine.Lines().Item(key), row, 1};
        DocumentPage page;
        // Placed at the top with its own height on an empty page, so only this line's items come
        // back.
        layout->Place(line, 0, layout->Height(line), page);
        return page.items;
    }
};

// Measured on a 1200-dots-per-inch device, independent of the screen. The advance in dots times
// 25.4/1200 gives millimetres: 1200 dots is 25.4 mm.
double WidthMm(const Document &document, const PageItem &item, const QString &text)
{
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    return QFontMetricsF(document.fonts.at(item.font), &device).horizontalAdvance(text) * 25.4 /
           1200;
}

// One line to lay out. An empty `columns` leaves the cache row empty, and an empty `text` sets no
// column value.
struct WholeCase {
    const char *name;
    int report;
    const char *line;
    const char *columns;   // of a cache row the line prints; none for a heading
    const char *values;    // as the providers write them: texts quoted, dates as #m/d/yyyy#
    const char *text = ""; // the text the program puts in the line's first column
};

class ShippedLayoutTest : public ::testing::TestWithParam<WholeCase> {};

// Every word a line prints is one of its texts' words, whole, inside its cell and the margins.
// A comma before a digit belongs to an amount ("103.472,21"), so a cut amount is caught too;
// a line may break between two bracketed groups, as in "(Μαι)(06/05/2024-17/05/2024)".
TEST_P(ShippedLayoutTest, HeadingsAndNamesPrintWhole)
{
    const WholeCase &c = GetParam();
    ShippedReport report(c.report);
    CacheRow row;
    QStringList sources;
    // Headings carry no columns, so the row stays at Eof and only literal column values count as
    // sources.
    if (*c.columns) {
        CacheTable cache(report.script.cacheColumns);
        row = cache.Append(QString::fromUtf8(c.line), QString::fromUtf8(c.columns),
                           QString::fromUtf8(c.values));
    }
    for (const ColumnSpec &column : report.script.Line(QString::fromUtf8(c.line))->columns) {
        sources << column.value;
        // Field values are formatted as the report formats them, with the column's type and format
        // in Greek regional style, so "103472.21" matches the printed amount.
        if (!column.field.isEmpty() && !row.Eof() && row.HasField(column.field))
            sources << ValueText(row.Field(column.field), report.script.Column(column.field)->type,
                                 column.format, regional::Greek());
    }
    if (*c.text) {
        report.engine.Lines()
            .Item(QString::fromUtf8(c.line))
            .SetColumnValue(1, QString::fromUtf8(c.text));
        sources << QString::fromUtf8(c.text);
    }
    // Splits on whitespace, on a comma not followed by a digit, and between ")" and "(". So "A,B"
    // gives two words while "1,5" stays one.
    const QRegularExpression separators(QStringLiteral("\\s+|,(?!\\d)|(?<=\\))(?=\\()"));
    const QStringList words = sources.join(u' ').split(separators, Qt::SkipEmptyParts);
    // The right margin's position on the page; 1e-6 only absorbs rounding.
    const double right = report.document.paper.width() - report.script.page.rightMargin;
    int texts = 0;
    for (const PageItem &item : report.Place(QString::fromUtf8(c.line), row)) {
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty())
            continue;
        ++texts;
        EXPECT_LE(item.rect.right(), right + 1e-6) << item.text.toStdString();
        EXPECT_LE(WidthMm(report.document, item, item.text), item.rect.width() + 1e-6)
            << item.text.toStdString();
        for (const QString &word : item.text.split(separators, Qt::SkipEmptyParts))
            EXPECT_TRUE(words.contains(word))
                << word.toStdString() << " of " << item.text.toStdString();
    }
    // At least one text must be printed, so a line that prints nothing cannot pass.
    EXPECT_GT(texts, 0);
}

// Each case uses long names, filters or large totals to fill its widest cells.
const WholeCase kWholeCases[] = {
    {"StatementHeadings", 505, "PH61", "", ""},
    {"StatementLongestNamesOfTheWholeCompany", 505, "D1",
     "wAA,SurName,Name,wPayTerm_Year,PayTotalBaseAmnt,PayIKADays,PayHours,PayClientOutAmnt,"
     "PayMasterOutAmnt,PayOutAmnt,PayCleanAmnt,PayLoanAmnt,PayFinalAmnt,PayCost,wSchools",
     "'53','ΝτΑμπρόζιο-Ρήγα','Κωνσταντίνα','Άδεια Ληφθείσα 2024 (Μαι)',10385,25,115,5200.86,"
     "1588.61,988.51,9396.49,500,5184.14,11973.61,'Συνολικά'"},
    {"StatementSicknessPeriodAndDepartment", 505, "D1", "wAA,SurName,Name,wPayTerm_Year,wSchools",
     "'999','Κωνσταντίνου','Αικατερίνη','Αποδ. Ασθεν. 2024 (Μαι)(06/05/2024-17/05/2024)',"
     "'Νηπιαγωγείο'"},
    {"StatementTotalsOfTheMonth", 505, "T1",
     "PayTotalBaseAmnt,PayIKADays,PayHours,PayClientOutAmnt,PayMasterOutAmnt,PayOutAmnt,"
     "PayCleanAmnt,PayLoanAmnt,PayFinalAmnt,PayCost",
     "103472.21,1483,2508,28552.35,22448.39,14060.15,89412.06,800,74144.86,125920.6"},
    {"StatementSixDigitTotals", 505, "T1",
     "PayTotalBaseAmnt,PayIKADays,PayHours,PayClientOutAmnt,PayMasterOutAmnt,PayOutAmnt,"
     "PayCleanAmnt,PayLoanAmnt,PayFinalAmnt,PayCost",
     "999999.99,99999,99999,999999.99,999999.99,999999.99,999999.99,99999.99,999999.99,"
     "999999.99"},
    {"RegisterHeadings", 504, "PH63", "", ""},
    {"RegisterTotalsOfAYearWithALoan", 504, "S1",
     "wPayTerm_Year,PayTotalBaseAmnt,PayIKADays,PayHours,PayOutAmnt,wPayFMY_FEEAmnt,wPayEEAAmnt,"
     "PayCleanAmnt,PayLoanAmnt,PayFinalAmnt,wSchools",
     "'ΣΥΝΟΛΑ',131600,300,1000,30000.5,25000.25,1500.5,101600.75,6000,75000.25,'Νηπιαγωγείο'"},
    {"AccountingEntryHeadings", 520, "PH61", "", ""},
    {"FundsFilterWithEveryFund", 510, "PH52", "", "",
     "Ταμεία: ΙΚΑ ΕΤΑΜ,ΤΕΑΙΤ,ΕΦΚΑ Εργαζομένου,ΕΦΚΑ Εργοδότη,Επικουρική Σύνταξη,Εισφορά "
     "Αλληλεγγύης,Ειδική Εισφορά,Συνδικαλιστική Εισφορά,Κρατήσεις Υπέρ Τρίτων,Ταμείο "
     "Πρόνοιας Εκπαιδευτικών,Ταμείο Επαγγελματικής Ασφάλισης,ΤΕΚΑ,ΟΑΕΔ,Εργατική Εστία"},
    {"LeaveBookHeadings", 517, "PH61", "", ""},
    {"LeaveBookLongestNames", 517, "D1",
     "wAA,RegNo,SurName,Name,FathersName,Speciality,TaxNo,IdCardNo,DateOfBirth,StartDate,"
     "wRelationDescr,PrevService,wPayTerm_Year,BaseAmnt0,PayIKADays,VacationStartDate,"
     "VacationEndDate,PayTotalBaseAmnt,PayOutAmnt,PayFinalAmnt,wDaysAnalytic",
     "'999','4000012','Παπαδοπούλου','Αικατερίνη','Γεώργιος','Φιλόλογος','104276268',"
     "'ΑΒ1234567',#12/30/1999#,#9/1/2015#,'Εκπαιδευτικοί Μισθωτοί',0,"
     "'Άδεια Ληφθείσα 2024 (Μαι)',9400,25,#5/3/2024#,#5/7/2024#,12345.67,1234.5,12345.67,"
     "'03/05, 07/05'"},
};

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLayoutTest, ::testing::ValuesIn(kWholeCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
