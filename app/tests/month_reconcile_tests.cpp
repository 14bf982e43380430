// One month of a school paid by the batch of the pay window, with a leave, a sickness and a
// corrected pay, then its documents and files made from their windows: the transfer files of
// each bank, the tax-office file, the payslips, the payroll register, the pay statement, the
// insurance register, the annual withheld-tax return, the auxiliary fund's file, the labour
// registry's leave file and the insurance declaration. A table reconciles each figure of each
// employee, and the totals, with the stored pays; where an output defines a figure its own way,
// the comparison names that definition.

#include "month_figures.h"
#include "month_school.h"

#include "app/report_runs.h"
#include "common/money.h"
#include "files/bank/bank_create.h"
#include "files/bank/bank_windows.h"
#include "files/bank/frm_teachers_tools_bank.h"
#include "files/insurance/frm_teachers_tools.h"
#include "files/insurance/insurance_windows.h"
#include "files/tax/frm_teachers_tools_2.h"
#include "files/tax/tax_windows.h"
#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/batch_run.h"
#include "pay/window/frm_teachers_pay.h"
#include "pay/window/pay_corrections.h"
#include "pay/window/windows.h"
#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "platform/locale/regional.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_preview.h"
#include "reports/window/tests/report_choice.h"
#include "schema/creation/data_folder.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/window_registry.h"
#include "testing/data_folder_fixture.h"
#include "testing/pdf_text.h"
#include "testing/shell/shell_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using monthfigures::AddFigures;
using monthfigures::EmployeeName;
using monthfigures::Figure;
using monthfigures::Table;
using monthschool::School;
using shelltest::Find;

// The files below a folder whose names end with `suffix`.
QStringList FilesBelow(const QString &folder, const QString &suffix)
{
    QStringList found;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(suffix))
            found << path;
    }
    found.sort();
    return found;
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xmllint's verdict on a file against an official schema: "" when it validates.
std::string SchemaErrors(const QString &path, const char *schema)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--schema"),
                QStringLiteral(RAVELT_DATA_DIR "/formats/") + QString::fromLatin1(schema), path});
    if (!lint.waitForFinished(60000))
        return "xmllint did not run";
    return lint.exitCode() == 0 ? std::string() : lint.readAllStandardError().toStdString();
}

// The payable of each transfer of a SEPA file, by the employee of its IBAN; the file's own
// control sum and count must match its transfers.
Table SepaTransfers(db::Database &database, const QString &path)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(Bytes(path))) << path.toStdString();
    Table table;
    const QDomNodeList transfers = document.elementsByTagName(QStringLiteral("CdtTrfTxInf"));
    double sum = 0;
    for (int n = 0; n < transfers.size(); ++n) {
        const QDomElement transfer = transfers.at(n).toElement();
        const QString iban = transfer.firstChildElement(QStringLiteral("CdtrAcct"))
                                 .firstChildElement(QStringLiteral("Id"))
                                 .firstChildElement(QStringLiteral("IBAN"))
                                 .text();
        const double amount = transfer.firstChildElement(QStringLiteral("Amt"))
                                  .firstChildElement(QStringLiteral("InstdAmt"))
                                  .text()
                                  .toDouble();
        const std::int64_t master =
            monthfigures::MasterByColumn(database, QStringLiteral("iban"), iban);
        EXPECT_NE(master, 0) << iban.toStdString();
        table[{master, monthschool::kMonth}][Figure::Payable] += amount;
        sum += amount;
    }
    const QDomElement header =
        document.elementsByTagName(QStringLiteral("GrpHdr")).at(0).toElement();
    EXPECT_EQ(header.firstChildElement(QStringLiteral("NbOfTxs")).text().toInt(), transfers.size());
    EXPECT_EQ(
        std::llround(header.firstChildElement(QStringLiteral("CtrlSum")).text().toDouble() * 100),
        std::llround(sum * 100));
    return table;
}

// The text file of the national bank: "IBAN;amount;EUR;remark" a line.
Table TextTransfers(db::Database &database, const QString &path)
{
    Table table;
    for (const QString &line :
         QString::fromUtf8(Bytes(path))
             .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u';');
        EXPECT_EQ(fields.size(), 4) << line.toStdString();
        if (fields.size() < 2)
            continue;
        const std::int64_t master =
            monthfigures::MasterByColumn(database, QStringLiteral("iban"), fields[0]);
        EXPECT_NE(master, 0) << line.toStdString();
        table[{master, monthschool::kMonth}][Figure::Payable] +=
            monthfigures::ParseAmount(fields[1]);
    }
    return table;
}

// An amount of a fixed-width file, written in cents at `from`.
double Cents(const QByteArray &line, int from, int width)
{
    return line.mid(from, width).toLongLong() / 100.0;
}

// The records 3 of the monthly tax file (Windows-1253, a byte a character): gross, the
// employee's contributions, taxable, withheld tax and levy in cents at their places, by the
// employee of the tax number.
Table TaxRecords(db::Database &database, const QString &path)
{
    Table table;
    for (const QByteArray &line : Bytes(path).split('\n')) {
        if (!line.startsWith('3'))
            continue;
        EXPECT_EQ(line.trimmed().size() <= 148, true);
        const QString taxNo = QString::fromLatin1(line.mid(1, 9));
        const std::int64_t master =
            monthfigures::MasterByColumn(database, QStringLiteral("TaxNo"), taxNo);
        EXPECT_NE(master, 0) << taxNo.toStdString();
        monthfigures::Figures &row = table[{master, monthschool::kMonth}];
        row[Figure::Gross] += Cents(line, 56, 11);
        row[Figure::EmployeeContributions] += Cents(line, 67, 10);
        row[Figure::Tax] += Cents(line, 98, 10);
        row[Figure::Levy] += Cents(line, 108, 10);
    }
    return table;
}

// Every pay of a table added into one row, under employee 0.
Table SumOf(const Table &table)
{
    Table sum;
    for (const auto &[key, row] : table)
        AddFigures(sum[{0, 0}], row);
    return sum;
}

// An amount as the documents print it ("1.234,56") after `label` on a line.
std::optional<double> AmountAfter(const QString &line, const QString &label)
{
    const int at = line.indexOf(label);
    if (at < 0)
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("-?[0-9.]*[0-9],[0-9]{2}|-?[0-9]+"));
    const QRegularExpressionMatch match = number.match(line, at + label.size());
    if (!match.hasMatch())
        return std::nullopt;
    return monthfigures::ParseAmount(match.captured());
}

// The payslips of a PDF, a page each: the employee by the name after "Ονοματεπώνυμο", the
// figures after their labels.
Table PayslipPages(db::Database &database, const QString &pdf)
{
    Table table;
    const QStringList pages = fixtures::PdfLayoutText(pdf).split(QChar(u'\f'), Qt::SkipEmptyParts);
    EXPECT_FALSE(pages.isEmpty()) << pdf.toStdString();
    for (const QString &page : pages) {
        std::int64_t master = 0;
        monthfigures::Figures row;
        for (const QString &raw : page.split(u'\n')) {
            const QString line = raw.simplified();
            if (line.startsWith(QStringLiteral("Ονοματεπώνυμο")))
                // Matched without apostrophes: documents drop them, as their text literals do.
                master = database
                             .Scalar(QStringLiteral("SELECT MIN(Id) FROM TeachersMaster WHERE "
                                                    "replace(SurName || ' ' || Name, '''', '') "
                                                    "= replace(?, '''', '')"),
                                     {line.mid(QStringLiteral("Ονοματεπώνυμο").size()).trimmed()})
                             .toInt();
            const struct {
                const char *label;
                Figure figure;
            } labels[] = {{"Ασφ. Ημερομίσθια", Figure::InsuredDays},
                          {"Πληρωτέο Ποσό", Figure::Payable},
                          {"Φόρος Μισθωτών Υπηρεσιών", Figure::Tax},
                          {"Ειδική Εισφορά Αλληλεγγύης", Figure::Levy},
                          {"ΙΚΑ+ΕΤΕΑΕΠ", Figure::EmployeeContributions}};
            for (const auto &label : labels)
                if (const auto amount = AmountAfter(line, QString::fromUtf8(label.label)))
                    row[label.figure] = *amount;
            if (line.startsWith(QStringLiteral("Μικτές Αποδοχές")))
                if (const auto amount = AmountAfter(line, QStringLiteral("Μικτές Αποδοχές")))
                    row[Figure::Gross] = *amount;
        }
        EXPECT_NE(master, 0) << page.toStdString();
        AddFigures(table[{master, monthschool::kMonth}], row);
    }
    return table;
}

// Every employee of a file tool's list ticked but those of `skip`.
void LeaveOut(QWidget *tool, const std::vector<std::int64_t> &skip)
{
    if (skip.empty())
        return;
    Find<QAbstractButton>(tool, QStringLiteral("cmdTeachers"))->click();
    auto *list = Find<QListWidget>(tool, QStringLiteral("lstTeachers"));
    for (int n = 0; n < list->count(); ++n) {
        const bool left = std::find(skip.begin(), skip.end(),
                                    list->item(n)->data(Qt::UserRole).toLongLong()) != skip.end();
        list->item(n)->setCheckState(left ? Qt::Unchecked : Qt::Checked);
    }
    Find<QAbstractButton>(tool, QStringLiteral("cmdCloseTeachers"))->click();
}

// The numbers of a printed line in order: amounts "1.234,56" and whole numbers.
std::vector<double> NumbersOf(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(
        "(?<![\\w.,])-?(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,[0-9]+)?(?![\\w.,])"));
    std::vector<double> numbers;
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers.push_back(monthfigures::ParseAmount(it.next().captured()));
    return numbers;
}

// The employee a document names by "surname name" (apostrophes aside: documents drop them, as
// their text literals do).
std::int64_t MasterByName(db::Database &database, const QString &surname, const QString &name)
{
    return database
        .Scalar(QStringLiteral("SELECT MIN(Id) FROM TeachersMaster WHERE replace(SurName, "
                               "'''', '') = replace(?, '''', '') AND Name = ?"),
                {surname, name})
        .toInt();
}

// The columns of a printed line that carry figures, in order; none for a column of no figure.
using Columns = std::vector<std::optional<Figure>>;

monthfigures::Figures RowOf(const QString &line, const Columns &columns)
{
    monthfigures::Figures row;
    const std::vector<double> numbers = NumbersOf(line);
    EXPECT_GE(numbers.size(), columns.size()) << line.toStdString();
    for (std::size_t n = 0; n < columns.size() && n < numbers.size(); ++n)
        if (columns[n])
            row[*columns[n]] = numbers[n];
    return row;
}

// A pay's line in a document: its term, where its period's label starts in the line, and the
// text of its figures.
struct PayLine {
    int term = 0;
    int at = -1;
    QString figures;
};

// The pay of a printed line by the label of its period: the month, or a leave or sickness pay
// of the month. A label cut by its column is known by its start; what follows it (the month,
// the period of a sickness) runs to the first gap of two spaces.
PayLine PayLineOf(const QString &raw)
{
    static const struct {
        const char *label;
        int term;
    } periods[] = {
        {"Μάιος 2024", monthschool::kMonth}, {"Άδεια Ληφθείσα", 34}, {"Αποδ. Ασθεν.", 22}};
    for (const auto &period : periods) {
        const QString label = QString::fromUtf8(period.label);
        const int at = raw.indexOf(label);
        if (at < 0)
            continue;
        const QString rest = raw.mid(at + label.size());
        const int gap = rest.indexOf(QStringLiteral("  "));
        return {period.term, at, gap < 0 ? rest : rest.mid(gap)};
    }
    return {};
}

// A register of a page an employee: the employee's line under the "Α/Α" heading, then a line
// for each pay of May 2024 with the figures of `columns`.
Table RegisterPages(db::Database &database, const QString &pdf, const Columns &columns)
{
    Table table;
    for (const QString &page :
         fixtures::PdfLayoutText(pdf).split(QChar(u'\f'), Qt::SkipEmptyParts)) {
        const QStringList lines = page.split(u'\n');
        std::int64_t master = 0;
        for (int n = 0; n < lines.size(); ++n) {
            const QString line = lines[n].simplified();
            if (line.startsWith(QStringLiteral("Α/Α")) && n + 1 < lines.size()) {
                const QStringList words = lines[n + 1].simplified().split(u' ');
                if (words.size() > 2)
                    master = MasterByName(database, words[1], words[2]);
                EXPECT_NE(master, 0) << lines[n + 1].toStdString();
            }
            const PayLine pay = PayLineOf(lines[n].trimmed());
            if (pay.at == 0) {
                EXPECT_NE(master, 0) << page.toStdString();
                AddFigures(table[{master, pay.term}], RowOf(pay.figures, columns));
            }
        }
    }
    return table;
}

// A statement of a line a pay: "Α/Α surname name period figures", the name left out on a
// further pay of the same employee; the closing "Σύνολα" line's figures go to `totals`.
Table StatementLines(db::Database &database, const QString &pdf, const Columns &columns,
                     monthfigures::Figures &totals)
{
    Table table;
    std::int64_t master = 0;
    for (const QString &raw : fixtures::PdfLayoutText(pdf).split(u'\n')) {
        const QString line = raw.simplified();
        if (line.startsWith(QStringLiteral("Σύνολα")))
            totals = RowOf(line.mid(QStringLiteral("Σύνολα").size()), columns);
        const PayLine pay = PayLineOf(raw);
        if (pay.at < 0 || line.startsWith(QStringLiteral("Περίοδος")))
            continue;
        const QStringList words = raw.left(pay.at).split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty())
            master = words.size() > 2 ? MasterByName(database, words[1], words[2]) : 0;
        EXPECT_NE(master, 0) << line.toStdString();
        AddFigures(table[{master, pay.term}], RowOf(pay.figures, columns));
    }
    return table;
}

// The annual tax return's employee lines, known by their tax number, each ending in the gross,
// the deductions, the taxable amount, the tax owed, the levy and the tax withheld; its first
// "Σύνολα" line's figures go to `totals`.
Table TaxReturnLines(db::Database &database, const QString &pdf, monthfigures::Figures &totals)
{
    const auto lastSix = [](const QString &line) {
        const std::vector<double> numbers = NumbersOf(line);
        monthfigures::Figures row;
        EXPECT_GE(numbers.size(), 6u) << line.toStdString();
        if (numbers.size() < 6)
            return row;
        const double *figures = numbers.data() + numbers.size() - 6;
        row[Figure::Gross] = figures[0];
        row[Figure::EmployeeContributions] = figures[1];
        row[Figure::Taxable] = figures[2];
        row[Figure::Tax] = figures[5];
        row[Figure::Levy] = figures[4];
        EXPECT_EQ(figures[3], figures[5]) << line.toStdString(); // owed, all withheld
        return row;
    };
    static const QRegularExpression taxNumber(QStringLiteral("(?<![0-9])[0-9]{9}(?![0-9])"));
    Table table;
    bool totalled = false;
    for (const QString &raw : fixtures::PdfLayoutText(pdf).split(u'\n')) {
        const QString line = raw.simplified();
        if (line.startsWith(QStringLiteral("Σύνολα")) && !totalled) {
            totals = lastSix(line);
            totalled = true;
        }
        const QRegularExpressionMatch number = taxNumber.match(line);
        if (!number.hasMatch())
            continue;
        const std::int64_t master =
            monthfigures::MasterByColumn(database, QStringLiteral("TaxNo"), number.captured());
        if (master == 0)
            continue; // the company's own
        table[{master, monthschool::kMonth}] = lastSix(line);
    }
    return table;
}

// The monthly file of the auxiliary fund ΤΕΑΧ (a byte a character): a line a pay, known by the
// employee's member number, with the whole insured days, the base and the employee's and
// employer's contributions in cents; then the month's line with their totals under employee 0.
Table FundLines(db::Database &database, const QString &path)
{
    Table table;
    for (QByteArray line : Bytes(path).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        static const QRegularExpression member(QStringLiteral("7777[0-9]{5}"));
        const QRegularExpressionMatch number = member.match(QString::fromLatin1(line.left(56)));
        monthfigures::Figures row;
        if (number.hasMatch()) {
            row[Figure::InsuredDays] = line.mid(56, 3).toInt();
            row[Figure::ContributionBase] = Cents(line, 59, 9);
            row[Figure::EmployeeContributions] = Cents(line, 68, 8);
            row[Figure::EmployerContributions] = Cents(line, 76, 8);
            const std::int64_t master = monthfigures::MasterByColumn(
                database, QStringLiteral("TEAXNumber"), number.captured());
            EXPECT_NE(master, 0) << line.toStdString();
            AddFigures(table[{master, monthschool::kMonth}], row);
        } else {
            row[Figure::InsuredDays] = line.mid(28, 6).toInt();
            row[Figure::ContributionBase] = Cents(line, 34, 11);
            row[Figure::EmployeeContributions] = Cents(line, 45, 10);
            row[Figure::EmployerContributions] = Cents(line, 55, 10);
            AddFigures(table[{0, 0}], row);
        }
    }
    return table;
}

// The auxiliary fund's figures of each stored pay that carries it: the insured days made whole,
// the gross as its base and the fund's two contributions.
Table FundPays(db::Database &database)
{
    Table table;
    for (db::Recordset rows = database.Query(QStringLiteral(
             "SELECT p.PayMasterId, p.PayTermId, p.PayIkaDays, p.PayTotalBaseAmnt, "
             "o.ClientPayOutAmnt, o.ClientPayOutExtraAmnt, o.MasterPayOutAmnt FROM TeachersPay p "
             "JOIN TeachersPayOut o ON o.TeachersPay_PayID = p.PayId JOIN RelationsPayOut r ON "
             "r.ID = o.RelationsPayOut_ID JOIN SystemPayOut s ON s.ID = r.SystemPayOut_ID WHERE "
             "s.Code = 'F03' AND p.PaySchools_ID = 0 AND p.PayYear = 2024 AND p.PayMonth = 5"));
         !rows.Eof(); rows.MoveNext()) {
        monthfigures::Figures row;
        row[Figure::InsuredDays] = std::round(rows.Field(2).toDouble());
        row[Figure::ContributionBase] = rows.Field(3).toDouble();
        row[Figure::EmployeeContributions] =
            ComputeDouble(rows.Field(4), QStringLiteral("+"), rows.Field(5));
        row[Figure::EmployerContributions] = rows.Field(6).toDouble();
        row[Figure::AllContributions] =
            ComputeDouble(row[Figure::EmployeeContributions], QStringLiteral("+"),
                          row[Figure::EmployerContributions]);
        AddFigures(table[{rows.Field(0).toInt(), int(rows.Field(1).toInt())}], row);
    }
    return table;
}

// The declaration file CSL01: each line 3 after the line 2 of its employee (found by the
// insurance number it carries), its amounts read from the end of the line: days, day wage,
// earnings, the employee's, the employer's and all contributions, the employee's subsidy, the
// employer's subsidy percentage and amount, and the contributions payable, in cents.
Table DeclarationLines(db::Database &database, const QString &path, Table &subsidies)
{
    std::map<QString, std::int64_t> byAmka;
    for (db::Recordset rows = database.Query(QStringLiteral("SELECT Id, AMKA FROM TeachersMaster"));
         !rows.Eof(); rows.MoveNext())
        byAmka[rows.Field(1).toString()] = rows.Field(0).toInt();
    Table table;
    std::int64_t master = 0;
    for (QByteArray line : Bytes(path).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('2')) {
            master = 0;
            for (const auto &[amka, id] : byAmka)
                if (line.contains(amka.toLatin1()))
                    master = id;
            EXPECT_NE(master, 0) << line.toStdString();
        }
        if (!line.startsWith('3') || line.size() < 90)
            continue;
        const auto cents = [&](int fromEnd, int width) {
            return line.mid(line.size() - fromEnd, width).toLongLong() / 100.0;
        };
        monthfigures::Figures &row = table[{master, monthschool::kMonth}];
        row[Figure::InsuredDays] += line.mid(line.size() - 90, 3).toInt();
        row[Figure::ContributionBase] += cents(77, 10);
        row[Figure::EmployeeContributions] += cents(67, 10);
        row[Figure::EmployerContributions] += cents(57, 10);
        row[Figure::AllContributions] += cents(47, 11);
        subsidies[{master, monthschool::kMonth}][Figure::EmployerContributions] += cents(21, 10);
    }
    return table;
}

// The stored pays of the employees that `where` selects (a condition on TeachersMaster).
Table Only(db::Database &database, const Table &table, const QString &where)
{
    Table kept;
    for (const auto &[key, row] : table)
        if (database
                .Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersMaster WHERE Id = ? AND ") +
                            where,
                        {static_cast<long long>(key.master)})
                .toInt() > 0)
            kept[key] = row;
    return kept;
}

void CopyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            throw std::runtime_error("cannot copy the school");
}

// The school written once per test program; each test works on its own copy. Its folder goes
// when the program ends.
struct SchoolTemplate {
    fixtures::DataFolder folder;
    School school;
    SchoolTemplate() : school(monthschool::Build(folder.db())) {}
};

const SchoolTemplate &Template()
{
    static const SchoolTemplate made;
    return made;
}

// A copy of the school in a folder of its own, with the working context of May 2024 at the
// company.
class MonthCopy {
public:
    MonthCopy()
    {
        const SchoolTemplate &source = Template();
        school = source.school;
        CopyFolder(source.folder.databaseFolder(), QDir(root.path()).filePath("data"));
        CopyFolder(source.folder.programFolder(), QDir(root.path()).filePath("program"));
        shell::ReadLocaleSettings(context);
        context.AppTitle = QStringLiteral("TarvinoPro");
        shell::SetDatabaseFolder(context, QDir(root.path()).filePath("data"));
        context.AppDatabase = db::Database::Open(DatabasePath());
        context.CurrentCompanyId = std::int32_t(school.company);
        context.CurrentCompanyName = QStringLiteral("Εκπαιδευτήρια «Ο Ήλιος»");
        context.CurrentCompanyTaxNo = QStringLiteral("094014201");
        context.CurrentCompanyType = 2;
        context.CurrentUserId = 1;
        context.StationCode = 1;
        context.StationId = 1;
        context.CurrentPayTermId = monthschool::kMonth;
        context.CurrentPayTermName = QStringLiteral("Μάιος");
        context.WorkDate = QDate(monthschool::kYear, monthschool::kMonth, 31);
        db().Execute(QStringLiteral("UPDATE Stations SET Used = -1 WHERE Code = 1"));
    }

    db::Database &db() { return context.AppDatabase; }
    QString DatabasePath() const
    {
        return QDir(QDir(root.path()).filePath("data")).filePath(schema::files::kMainDatabase);
    }
    int PayCount(const QString &where = QStringLiteral("1 = 1"))
    {
        return db()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE ") + where)
            .toInt();
    }

    // "Αυτόματη Ενημέρωση Μισθοδοσίας" of the pay window over the whole list, answered Yes.
    void RunBatchFromTheWindow()
    {
        paywindow::frmTeachersPay window(context, messages, nullptr);
        window.Activate();
        ASSERT_TRUE(window.Panel().ContinueSelect()) << answers.Transcript().toStdString();
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        window.cmdBatchCompute_Click();
        ASSERT_FALSE(answers.messages().empty());
        EXPECT_TRUE(answers.messages().back().text.contains(QStringLiteral("επιτυχώς")))
            << answers.Transcript().toStdString();
    }

    // The pay term the context works on, as the program's term choice sets it.
    void SetTerm(int term, const QString &termName)
    {
        context.CurrentPayTermId = term;
        context.CurrentPayTermName = termName;
    }

    // The pay window on an employee of the list, its pay shown.
    void ShowPayOf(paywindow::frmTeachersPay &window, std::int64_t master)
    {
        window.Activate();
        ASSERT_TRUE(window.Panel().ContinueSelect()) << answers.Transcript().toStdString();
        ASSERT_TRUE(window.Panel().List().FindByKey(QStringLiteral("ID"), master));
        window.cmdContinue_Click();
    }

    // A leave of three chosen days paid in the window, its kind, period and days chosen.
    void PayLeave(std::int64_t master)
    {
        SetTerm(34, QStringLiteral("Άδεια Ληφθείσα"));
        {
            paywindow::frmTeachersPay window(context, messages, nullptr);
            ShowPayOf(window, master);
            EXPECT_EQ(window.Mode(), 4) << answers.Transcript().toStdString();
            Find<QComboBox>(&window, QStringLiteral("cmbWTOType"))->setCurrentIndex(0);
            Find<shell::DateBox>(&window, QStringLiteral("mhAbsentStartDate"))
                ->SetDate(QDate(monthschool::kYear, monthschool::kMonth, 20));
            Find<shell::DateBox>(&window, QStringLiteral("mhAbsentEndDate"))
                ->SetDate(QDate(monthschool::kYear, monthschool::kMonth, 22));
            window.picHolidays_Click();
            auto *days = Find<QListWidget>(&window, QStringLiteral("lstHolidays"));
            for (int n = 0; n < days->count(); ++n)
                days->item(n)->setSelected(true);
            window.cmdOKHolidays_Click();
            answers.Clear();
            answers.Answer(shell::Answer::Yes);
            answers.Answer(shell::Answer::Yes);
            window.cmdCompute_Click();
            EXPECT_EQ(PayCount(QStringLiteral("PayTermId = 34 AND PaySchools_ID = 0")), 1)
                << answers.Transcript().toStdString();
        }
        SetTerm(monthschool::kMonth, QStringLiteral("Μάιος"));
    }

    // A sickness of three days paid in the window, its period typed.
    void PaySickness(std::int64_t master)
    {
        SetTerm(22, QStringLiteral("Ασθένεια"));
        {
            paywindow::frmTeachersPay window(context, messages, nullptr);
            ShowPayOf(window, master);
            EXPECT_EQ(window.Mode(), 4) << answers.Transcript().toStdString();
            Find<shell::DateBox>(&window, QStringLiteral("mhAbsentStartDate"))
                ->SetDate(QDate(monthschool::kYear, monthschool::kMonth, 6));
            Find<shell::DateBox>(&window, QStringLiteral("mhAbsentEndDate"))
                ->SetDate(QDate(monthschool::kYear, monthschool::kMonth, 8));
            answers.Clear();
            answers.Answer(shell::Answer::Yes);
            window.cmdCompute_Click();
            EXPECT_EQ(PayCount(QStringLiteral("PayTermId = 22 AND PaySchools_ID = 0")), 1)
                << answers.Transcript().toStdString();
        }
        SetTerm(monthschool::kMonth, QStringLiteral("Μάιος"));
    }

    // A stored pay of the month corrected in the pay window: its department's tax typed anew and
    // saved.
    void CorrectTax(std::int64_t master, double tax)
    {
        paywindow::frmTeachersPay window(context, messages, nullptr);
        ShowPayOf(window, master);
        ASSERT_EQ(window.Mode(), 5) << answers.Transcript().toStdString();
        Find<QComboBox>(&window, QStringLiteral("cmbSchools"))->setCurrentIndex(1);
        window.SchoolSelected();
        ASSERT_EQ(window.Mode(), 6) << answers.Transcript().toStdString();
        window.cmdEdit_Click();
        ASSERT_EQ(window.Mode(), 3) << answers.Transcript().toStdString();
        auto *input = Find<shell::NumberInput>(&window, QStringLiteral("mhFMYAmnt"));
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(input, &in);
        input->SetValue(tax);
        window.TypedDeductionLeft(paywindow::TypedDeduction::Tax);
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        window.cmdSave_Click();
        // Its only department saved, the total is stored with it.
        EXPECT_EQ(window.Mode(), 5) << answers.Transcript().toStdString();
        EXPECT_EQ(PayCount(QStringLiteral("PayTermId = 5 AND PaySchools_ID = 0 AND "
                                          "PayMasterId = %1")
                               .arg(master)),
                  1)
            << answers.Transcript().toStdString();
    }

    // The corrected, leave and sickness pays of the school, after the month's batch.
    void AddCorrectedLeaveAndSickness()
    {
        CorrectTax(Master(school.corrected), kCorrectedTax);
        PayLeave(Master(school.leave));
        PaySickness(Master(school.sickness));
    }
    static constexpr double kCorrectedTax = 12.34;

    // The batch in a process of its own, killed inside a group after `pays` stored pays.
    void KillBatchAfter(int pays)
    {
        std::vector<std::int64_t> masters;
        for (db::Recordset rows = db().Query(
                 QStringLiteral("SELECT DISTINCT MasterId FROM TeachersRelations ORDER BY 1"));
             !rows.Eof(); rows.MoveNext())
            masters.push_back(rows.Field(0).toInt());
        const pay::EngineContext engineContext = pay::WorkingEngineContext(context);
        const QString path = DatabasePath();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            db::Database own = db::Database::Open(path);
            paywindow::BatchOptions options;
            options.groupPays = 7;
            options.groupMilliseconds = 1 << 30; // groups by count alone here
            int stored = 0;
            options.stored = [&stored, pays](std::int64_t) {
                if (++stored == pays)
                    raise(SIGKILL);
            };
            paywindow::RunPayBatch(own, engineContext, masters, nullptr, options);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    // The main window over the program's windows.
    shell::frmMdi &Main()
    {
        if (!mdi)
            mdi = std::make_unique<shell::frmMdi>(
                context, messages,
                shell::ProgramWindows({paywindow::RegisterPayWindows, app::RegisterReportRuns,
                                       insurance::RegisterInsuranceWindows, tax::RegisterTaxWindows,
                                       bank::RegisterBankWindows}));
        return *mdi;
    }

    // The bank tool on a bank and file type, paying on 31/5/2024, the employees of `skip` left
    // out of its list; the messages it gave, and the file it wrote in `folder` ("" if none).
    struct BankRun {
        QStringList messages;
        QString path;
    };
    BankRun RunBankTool(int bankCode, int fileType, const QString &folder,
                        const std::vector<std::int64_t> &skip = {})
    {
        bank::frmTeachersTools_Bank tool(context, messages, &Main());
        tool.SetClock([] { return QDateTime(QDate(2024, 5, 30), QTime(10, 0)); });
        tool.SetWriterFactory(bank::ProgramBankWriters());
        tool.SetExportFolder(folder);
        const auto choose = [&](const char *name, int position) {
            auto *box = Find<QComboBox>(&tool, QString::fromLatin1(name));
            box->setCurrentIndex(position);
            emit box->activated(position);
        };
        auto *banks = Find<QComboBox>(&tool, QStringLiteral("cmbBankCode"));
        choose("cmbBankCode", banks->findData(QVariant::fromValue<qlonglong>(bankCode)));
        if (fileType > 0)
            choose("cmbBankFileType", fileType);
        Find<QLineEdit>(&tool, QStringLiteral("tbDiskSerial"))->setText(QStringLiteral("1"));
        Find<shell::DateBox>(&tool, QStringLiteral("mhPayDate"))->SetDate(QDate(2024, 5, 31));
        LeaveOut(&tool, skip);
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        Find<QAbstractButton>(&tool, QStringLiteral("cmdCreateDisk"))->click();
        BankRun run;
        for (const shell::Message &message : answers.messages())
            run.messages << message.text;
        const QStringList written = FilesBelow(folder, QString());
        EXPECT_LE(written.size(), 1) << written.join(u' ').toStdString();
        if (!written.isEmpty())
            run.path = written.front();
        return run;
    }

    // The report window on report `code`, its period May 2024; null when it did not open.
    QWidget *OpenReport(int code)
    {
        shell::frmMdi &main = Main();
        main.MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        QWidget *window = main.ChildWindow(QStringLiteral("frmTeachersReports0"));
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        reportwintest::PickReport(db(), window, code);
        reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
        reportwintest::Click(window, QStringLiteral("cmdContinue"));
        for (const char *year : {"mhYearFrom", "mhYearTo"})
            if (auto *box = window->findChild<QSpinBox *>(QString::fromLatin1(year)))
                box->setValue(monthschool::kYear);
        for (const char *term : {"cmbPayTermFrom", "cmbPayTermTo"})
            if (auto *box = window->findChild<QComboBox *>(QString::fromLatin1(term)))
                box->setCurrentIndex(box->findData(monthschool::kMonth));
        return window;
    }

    // Report `code` of the report window for May 2024 (`beforeShow` sets its own choices)
    // previewed ("Οθόνη") and written to a PDF.
    QString ReportPdf(int code, const QString &folder,
                      const std::function<void(QWidget &window)> &beforeShow = {})
    {
        shell::frmMdi &main = Main();
        QWidget *window = OpenReport(code);
        if (!window)
            return {};
        if (beforeShow)
            beforeShow(*window);
        answers.Clear();
        reportwintest::Click(window, QStringLiteral("cmdShow"));
        auto *preview = qobject_cast<report::frmReportPreview *>(
            main.ChildWindow(QStringLiteral("frmReportPreview")));
        EXPECT_TRUE(preview) << answers.Transcript().toStdString();
        if (!preview)
            return {};
        const QString path = QDir(folder).filePath(QStringLiteral("%1.pdf").arg(code));
        EXPECT_EQ(report::WritePdf(preview->Pages(), path, 1, preview->Pages().PageCount()),
                  QString());
        preview->parentWidget()->close();
        delete preview->parentWidget();
        window->parentWidget()->close();
        return path;
    }

    // The auxiliary fund's file of May 2024 from the report window ("Αρχείο" of report 510 with
    // the fund ticked); its path.
    QString FundFile(const char *fund, const QString &folder)
    {
        files::SetExportFolder(folder);
        QWidget *window = OpenReport(510);
        if (!window)
            return {};
        auto *funds = Find<QListWidget>(window, QStringLiteral("lstSystemPayOut"));
        if (!funds->isVisible())
            reportwintest::Click(window, QStringLiteral("cmdOtherFilters"));
        for (int n = 0; n < funds->count(); ++n) {
            const QString code =
                db().Scalar(QStringLiteral("SELECT Code FROM SystemPayOut WHERE ID = ?"),
                            {funds->item(n)->data(Qt::UserRole).toLongLong()})
                    .toString();
            funds->item(n)->setCheckState(code == QLatin1String(fund) ? Qt::Checked
                                                                      : Qt::Unchecked);
        }
        Find<QComboBox>(window, QStringLiteral("cmbViewExtra"))->setCurrentIndex(1);
        reportwintest::Click(window, QStringLiteral("cmdCloseOtherFilters504"));
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        reportwintest::Click(window, QStringLiteral("cmdFile"));
        window->parentWidget()->close();
        const QStringList written = FilesBelow(folder, QString());
        EXPECT_EQ(written.size(), 1) << answers.Transcript().toStdString();
        return written.value(0);
    }

    // The labour registry's file of the leave days of the pays, from the report window ("Αρχείο"
    // of report 517, its leave option); its path.
    QString LeaveDaysFile(const QString &folder)
    {
        files::SetExportFolder(folder);
        QWidget *window = OpenReport(517);
        if (!window)
            return {};
        Find<QRadioButton>(window, QStringLiteral("ob517XML_2"))->setChecked(true);
        answers.Clear();
        reportwintest::Click(window, QStringLiteral("cmdFile"));
        window->parentWidget()->close();
        const QStringList written = FilesBelow(folder, QStringLiteral("-WTOHoliday.xml"));
        EXPECT_EQ(written.size(), 1) << answers.Transcript().toStdString();
        return written.value(0);
    }

    std::int64_t Master(int position) const
    {
        return school.contracts[std::size_t(position)].master;
    }

    QTemporaryDir root;
    School school;
    shell::WorkingContext context;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    std::unique_ptr<shell::frmMdi> mdi;
};

class MonthReconcile : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::UseGreekRegionalSettings();
        regional::SetCurrent(regional::Greek());
    }
};

TEST_F(MonthReconcile, TheMonthAgreesInEveryOutput)
{
    MonthCopy month;
    month.RunBatchFromTheWindow();
    month.AddCorrectedLeaveAndSickness();
    // Every pay of the month: the batch's, the leave's and the sickness's.
    const monthfigures::Table every = monthfigures::StoredPays(month.db());
    EXPECT_EQ(every.size(), month.school.contracts.size() + 2);
    const auto payOf = [&](int position, int term) -> monthfigures::Figures {
        const auto found = every.find({month.Master(position), term});
        EXPECT_NE(found, every.end()) << position << " " << term;
        return found == every.end() ? monthfigures::Figures() : found->second;
    };
    EXPECT_GT(payOf(month.school.leave, 34)[Figure::Gross], 0);
    EXPECT_GT(payOf(month.school.sickness, 22)[Figure::Gross], 0);
    EXPECT_EQ(payOf(month.school.corrected, monthschool::kMonth)[Figure::Tax],
              MonthCopy::kCorrectedTax);
    // The pays of the month's term, which the bank files and the documents of the term show;
    // the files of the whole month add each employee's pays of every term.
    const monthfigures::Table stored = monthfigures::OfTerm(every, monthschool::kMonth);
    const monthfigures::Table wholeMonth = monthfigures::ByEmployee(every, monthschool::kMonth);
    // The auxiliary fund's part of the pays of its contract type.
    const monthfigures::Table fundPays = FundPays(month.db());
    monthfigures::Disagreements found = monthfigures::StoredSums(month.db());
    const auto compare = [&](const monthfigures::Comparison &comparison, const Table &expected,
                             const Table &actual) {
        const monthfigures::Disagreements more =
            monthfigures::Compare(month.db(), comparison, expected, actual);
        found.insert(found.end(), more.begin(), more.end());
    };
    db::Database &db = month.db();

    // The transfer files refuse the two employees of one placeholder tax number by name and
    // write nothing; without them each bank's file pays each of its employees the payable.
    std::vector<std::int64_t> placeholders;
    for (int position : month.school.placeholder)
        placeholders.push_back(month.Master(position));
    const struct {
        const char *name;
        int bank;
        int fileType;
        bool sepa;
    } banks[] = {{"SEPA Alpha", monthschool::kAlpha, 3, true},
                 {"SEPA Πειραιώς", monthschool::kPiraeus, 2, true},
                 {"αρχείο Εθνικής", monthschool::kNational, 0, false}};
    for (const auto &bankFile : banks) {
        SCOPED_TRACE(bankFile.name);
        const QString where = QStringLiteral("BankCode = %1").arg(bankFile.bank);
        const bool hasPlaceholder =
            !Only(db, stored, where + QStringLiteral(" AND TaxNo = '011111111'")).empty();
        if (hasPlaceholder) {
            QTemporaryDir refused;
            const MonthCopy::BankRun run =
                month.RunBankTool(bankFile.bank, bankFile.fileType, refused.path());
            EXPECT_TRUE(run.path.isEmpty()) << run.path.toStdString();
            const QString said = run.messages.join(u'\n');
            for (int position : month.school.placeholder)
                EXPECT_TRUE(said.contains(EmployeeName(db, month.Master(position))))
                    << said.toStdString();
        }
        QTemporaryDir folder;
        const MonthCopy::BankRun run =
            month.RunBankTool(bankFile.bank, bankFile.fileType, folder.path(), placeholders);
        EXPECT_FALSE(run.path.isEmpty()) << run.messages.join(u'\n').toStdString();
        if (bankFile.sepa && !run.path.isEmpty()) {
            EXPECT_EQ(SchemaErrors(run.path, "pain.001.001.03.xsd"), std::string());
        }
        const Table paid = run.path.isEmpty() ? Table()
                           : bankFile.sepa    ? SepaTransfers(db, run.path)
                                              : TextTransfers(db, run.path);
        compare({QString::fromUtf8(bankFile.name),
                 {Figure::Payable},
                 QStringLiteral("μία μεταφορά με όλες τις πληρωμές του μήνα")},
                Only(db, wholeMonth, where + QStringLiteral(" AND TaxNo <> '011111111'")), paid);
    }

    // The tax-office file of the month, from its window: it refuses two names of one tax
    // number, naming them; without them, one employee a tax number.
    const auto taxFile = [&](const std::vector<std::int64_t> &skip, const QString &folder) {
        files::SetExportFolder(folder);
        tax::frmTeachersTools_2 tool(month.context, month.messages, &month.Main(), 1);
        tool.SetClock([] { return QDateTime(QDate(2024, 6, 10), QTime(9, 0)); });
        LeaveOut(&tool, skip);
        month.answers.Clear();
        Find<QAbstractButton>(&tool, QStringLiteral("cmdCreateDisk"))->click();
        return FilesBelow(folder, QStringLiteral(".zip"));
    };
    {
        QTemporaryDir folder;
        EXPECT_TRUE(taxFile({}, folder.path()).isEmpty());
        const QString said = month.answers.Transcript();
        for (int position : month.school.placeholder)
            EXPECT_TRUE(said.contains(EmployeeName(db, month.Master(position))))
                << said.toStdString();
    }
    {
        QTemporaryDir folder;
        const QStringList zips = taxFile(placeholders, folder.path());
        EXPECT_EQ(zips.size(), 1) << month.answers.Transcript().toStdString();
        Table records;
        if (zips.size() == 1) {
            const std::vector<archive::Entry> entries = archive::Entries(zips.front());
            EXPECT_EQ(entries.size(), 1u);
            records =
                TaxRecords(db, archive::Extract(zips.front(), entries.front().name, folder.path()));
        }
        compare({QStringLiteral("αρχείο ΦΜΥ"),
                 {Figure::Gross, Figure::EmployeeContributions, Figure::Tax, Figure::Levy},
                 QStringLiteral("φόρος μετά την έκπτωση")},
                Only(db, wholeMonth, QStringLiteral("TaxNo <> '011111111'")), records);
    }

    // The payslips, from the report window to a PDF.
    {
        QTemporaryDir folder;
        const QString pdf = month.ReportPdf(710, folder.path());
        compare(
            {QStringLiteral("εκκαθαριστικά 710 (PDF)"),
             {Figure::Gross, Figure::InsuredDays, Figure::Tax, Figure::Levy, Figure::Payable},
             QStringLiteral(
                 "χωρίς «Έξτρα Αμοιβές» (η προεπιλογή του): μόνο οι πληρωμές της περιόδου Μαΐου")},
            stored, PayslipPages(db, pdf));
    }

    // The payroll register, the pay statement and the insurance register, from the report
    // window to PDFs.
    {
        QTemporaryDir folder;
        using F = Figure;
        compare({QStringLiteral("μισθολογική κατάσταση 504 (PDF)"),
                 {F::Gross, F::InsuredDays, F::EmployeeContributions, F::Tax, F::Levy, F::Taxable,
                  F::LoanRepayment, F::Payable},
                 QStringLiteral("«Καθαρές»: μικτές μείον εισφορές εργαζομένου")},
                every,
                RegisterPages(db, month.ReportPdf(504, folder.path()),
                              {F::Gross, F::InsuredDays, std::nullopt, F::EmployeeContributions,
                               F::Tax, F::Levy, F::Taxable, F::LoanRepayment, F::Payable}));
        monthfigures::Figures totals;
        const Columns statement = {
            F::Gross,         F::InsuredDays,           std::nullopt,
            F::AllDeductions, F::EmployerContributions, F::EmployeeContributions,
            F::Taxable,       F::LoanRepayment,         F::Payable};
        const std::vector<Figure> statementFigures = {F::Gross,
                                                      F::InsuredDays,
                                                      F::AllDeductions,
                                                      F::EmployerContributions,
                                                      F::EmployeeContributions,
                                                      F::Taxable,
                                                      F::LoanRepayment,
                                                      F::Payable};
        const QString definition =
            QStringLiteral("«Εισφ. Εργαζ.»: εισφορές, φόρος και εισφορά αλληλεγγύης μαζί");
        compare({QStringLiteral("κατάσταση πληρωμής 506 (PDF)"), statementFigures, definition},
                every, StatementLines(db, month.ReportPdf(506, folder.path()), statement, totals));
        // Its own closing line against the stored pays' totals.
        compare({QStringLiteral("κατάσταση πληρωμής 506, γραμμή «Σύνολα» (PDF)"), statementFigures,
                 definition, false},
                SumOf(every), Table{{{0, 0}, totals}});
        // Its contributions are net of the employer's subsidy, which the declaration file
        // reconciles; here the employees without one. The auxiliary fund is not its insurer's.
        Table insured = every;
        for (const auto &[key, row] : fundPays)
            insured[key][F::AllContributions] =
                ComputeDouble(insured[key][F::AllContributions], QStringLiteral("-"),
                              row.at(F::AllContributions));
        const QString unsubsidised = QStringLiteral(
            "Id NOT IN (SELECT MasterId FROM TeachersRelations WHERE MasterSupportPrc > 0)");
        compare({QStringLiteral("κατάσταση ασφάλισης 508 (PDF)"),
                 {F::InsuredDays, F::Gross, F::AllContributions},
                 QStringLiteral("«Αποδοχές»: μικτές, και πάνω από το πλαφόν· εισφορές χωρίς "
                                "επιδοτούμενους, χωρίς το ΤΕΑΧ")},
                Only(db, insured, unsubsidised),
                Only(db,
                     RegisterPages(db, month.ReportPdf(508, folder.path()),
                                   {F::InsuredDays, F::Gross, F::AllContributions}),
                     unsubsidised));
    }

    // The annual withheld-tax return of 2024 (its own year box): it stops at the employees
    // without the year's settlement pay, naming them; the employees hired or gone within the
    // year need none.
    {
        QTemporaryDir folder;
        QString listed;
        std::vector<std::int64_t> settled = {month.Master(month.school.hired),
                                             month.Master(month.school.left)};
        const QString pdf = month.ReportPdf(514, folder.path(), [&](QWidget &window) {
            window.findChild<QSpinBox *>(QStringLiteral("mhFMY_Year"))
                ->setValue(monthschool::kYear);
            month.answers.Drive([&listed](QDialog &dialog) {
                for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>())
                    for (int row = 0; row < view->model()->rowCount(); ++row)
                        for (int column = 0; column < view->model()->columnCount(); ++column)
                            listed += view->model()->index(row, column).data().toString() + u' ';
                return int(QDialog::Accepted);
            });
            reportwintest::Click(&window, QStringLiteral("cmdShow"));
            auto *list = window.findChild<QListWidget *>(QStringLiteral("lstTeachers"));
            for (int n = 0; n < list->count(); ++n)
                list->item(n)->setCheckState(
                    std::count(settled.begin(), settled.end(),
                               list->item(n)->data(Qt::UserRole).toLongLong())
                        ? Qt::Checked
                        : Qt::Unchecked);
        });
        EXPECT_TRUE(listed.contains(EmployeeName(db, month.Master(month.school.loan))))
            << listed.toStdString();
        EXPECT_FALSE(listed.contains(EmployeeName(db, month.Master(month.school.hired))))
            << listed.toStdString();
        monthfigures::Figures totals;
        const Table returned = TaxReturnLines(db, pdf, totals);
        EXPECT_EQ(returned.size(), settled.size());
        const Table expected =
            Only(db, wholeMonth, QStringLiteral("Id IN (%1, %2)").arg(settled[0]).arg(settled[1]));
        using F = Figure;
        const std::vector<Figure> figures = {F::Gross, F::EmployeeContributions, F::Taxable, F::Tax,
                                             F::Levy};
        const QString definition =
            QStringLiteral("ετήσια, όλες οι πληρωμές του έτους· «Κρατήσεις»: εισφορές "
                           "εργαζομένου· «Καθαρές»: φορολογητέο");
        compare({QStringLiteral("οριστική δήλωση ΦΜΥ 514 (PDF)"), figures, definition}, expected,
                returned);
        compare({QStringLiteral("οριστική δήλωση ΦΜΥ 514, γραμμή «Σύνολα» (PDF)"), figures,
                 definition, false},
                SumOf(expected), Table{{{0, 0}, totals}});
    }

    // The auxiliary fund's file: a line a pay of the fund's contract type, with the insured
    // days made whole as the declaration makes them.
    {
        QTemporaryDir folder;
        const QString path = month.FundFile("F03", folder.path());
        EXPECT_TRUE(path.endsWith(QStringLiteral("/ΤΕΑΧ/K240501000012345"))) << path.toStdString();
        const Table expected = monthfigures::ByEmployee(fundPays, monthschool::kMonth);
        EXPECT_GT(expected.size(), 0u);
        Table filed = FundLines(db, path);
        const monthfigures::Figures fileTotals = filed[{0, 0}];
        filed.erase({0, 0});
        using F = Figure;
        const std::vector<Figure> figures = {F::InsuredDays, F::ContributionBase,
                                             F::EmployeeContributions, F::EmployerContributions};
        const QString definition = QStringLiteral("ημέρες ακέραιες· εισφορές μόνο του ΤΕΑΧ");
        compare({QStringLiteral("αρχείο ΤΕΑΧ"), figures, definition}, expected, filed);
        compare({QStringLiteral("αρχείο ΤΕΑΧ, γραμμή συνόλων"), figures, definition, false},
                SumOf(expected), Table{{{0, 0}, fileTotals}});
    }

    // The labour registry's leave file: a record a chosen leave day, under the employee's tax
    // number, as the leave pay stores them; the file passes the registry's schema.
    {
        QTemporaryDir folder;
        const QString path = month.LeaveDaysFile(folder.path());
        EXPECT_EQ(SchemaErrors(path, "ergani-WTO_v1.xsd"), std::string());
        std::multiset<std::pair<QString, QString>> filed;
        QDomDocument document;
        EXPECT_TRUE(document.setContent(Bytes(path))) << path.toStdString();
        const QDomNodeList records = document.elementsByTagName(QStringLiteral("ErgazomenoiWTO"));
        for (int n = 0; n < records.size(); ++n) {
            const QDomElement record = records.at(n).toElement();
            filed.insert({record.firstChildElement(QStringLiteral("f_afm")).text(),
                          record.firstChildElement(QStringLiteral("f_date")).text()});
        }
        std::multiset<std::pair<QString, QString>> stored;
        for (db::Recordset rows = db.Query(QStringLiteral(
                 "SELECT m.TaxNo, d.AbsentDate FROM TeachersPayDates d JOIN TeachersPay p ON "
                 "p.PayId = d.PayId JOIN TeachersMaster m ON m.Id = p.PayMasterId WHERE "
                 "d.AbsentDate IS NOT NULL AND p.PayTermId = 34 AND p.PaySchools_ID = 0"));
             !rows.Eof(); rows.MoveNext())
            stored.insert({rows.Field(0).toString(),
                           rows.Field(1).toDate().toString(QStringLiteral("dd/MM/yyyy"))});
        EXPECT_EQ(stored.size(), 3u);
        const auto text = [](const std::multiset<std::pair<QString, QString>> &days) {
            QStringList lines;
            for (const auto &[taxNo, day] : days)
                lines << taxNo + u' ' + day;
            return lines.join(u'\n').toStdString();
        };
        EXPECT_EQ(text(filed), text(stored));
    }

    // The declaration file CSL01 from the declaration tool: its check lists the name with an
    // apostrophe, which the insurer's file does not take; without that employee it writes.
    const auto declaration = [&](const std::vector<std::int64_t> &skip, const QString &folder,
                                 QString &cases) {
        files::SetExportFolder(folder);
        insurance::frmTeachersTools tool(month.context, month.messages, &month.Main());
        tool.SetClock([] { return QDateTime(QDate(2024, 6, 10), QTime(9, 0)); });
        LeaveOut(&tool, skip);
        month.answers.Clear();
        month.answers.Drive([&cases](QDialog &dialog) {
            for (QTreeWidget *tree : dialog.findChildren<QTreeWidget *>())
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    cases += (*it)->text(0) + u' ' + (*it)->text(1) + u'\n';
            return int(QDialog::Rejected);
        });
        Find<QAbstractButton>(&tool, QStringLiteral("cmdCreateDisk"))->click();
        return QDir(folder).filePath(QStringLiteral("CSL01"));
    };
    {
        QTemporaryDir refused;
        QString cases;
        EXPECT_FALSE(QFile::exists(declaration({}, refused.path(), cases)));
        EXPECT_TRUE(cases.contains(QStringLiteral("Ντ'Αμπρόζιο-Ρήγα"))) << cases.toStdString();
        QTemporaryDir folder;
        const std::int64_t apostrophe = month.Master(month.school.apostrophe);
        cases.clear();
        const QString path = declaration({apostrophe}, folder.path(), cases);
        EXPECT_TRUE(cases.isEmpty()) << cases.toStdString();
        EXPECT_TRUE(QFile::exists(path)) << month.answers.Transcript().toStdString();
        const QString others = QStringLiteral("Id <> %1").arg(apostrophe);
        Table subsidies;
        const Table declared = DeclarationLines(db, path, subsidies);
        using F = Figure;
        // The reduction is declared apart from the contributions, with the subsidy.
        Table contributions = Only(db, wholeMonth, others);
        for (auto &[key, row] : contributions) {
            row[F::EmployerContributions] -= row[F::Reduction];
            row[F::AllContributions] -= row[F::Reduction];
        }
        compare({QStringLiteral("ΑΠΔ CSL01"),
                 {F::InsuredDays, F::EmployeeContributions, F::EmployerContributions,
                  F::AllContributions},
                 QStringLiteral("ημέρες ακέραιες· εισφορές εργοδότη χωρίς τη μείωση F19")},
                contributions, declared);
        // The base it declares: the pay's fixed insured amount where it has one (the imputed
        // wage of a short month), else the gross, above the ceiling too.
        Table bases;
        for (db::Recordset rows = db.Query(
                 QStringLiteral(
                     "SELECT PayMasterId, CASE WHEN PayConstAmnt > 0 THEN PayConstAmnt ELSE "
                     "PayTotalBaseAmnt END FROM TeachersPay WHERE PaySchools_ID = 0 AND "
                     "PayMasterId <> ?"),
                 {static_cast<long long>(apostrophe)});
             !rows.Eof(); rows.MoveNext())
            bases[{rows.Field(0).toInt(), monthschool::kMonth}][F::ContributionBase] +=
                rows.Field(1).toDouble();
        compare(
            {QStringLiteral("ΑΠΔ CSL01"),
             {F::ContributionBase},
             QStringLiteral("«Αποδοχές»: το σταθερό ασφαλιστέο ποσό ή οι μικτές, χωρίς πλαφόν")},
            bases, declared);
    }

    EXPECT_TRUE(found.empty()) << monthfigures::Describe(found);
}

TEST_F(MonthReconcile, AKilledBatchAndARerunGiveTheSameTable)
{
    MonthCopy killed;
    killed.KillBatchAfter(23);
    EXPECT_GT(killed.PayCount(), 0);
    const monthfigures::Disagreements broken = monthfigures::StoredSums(killed.db());
    EXPECT_TRUE(broken.empty()) << monthfigures::Describe(broken);
    killed.RunBatchFromTheWindow();

    MonthCopy straight;
    straight.RunBatchFromTheWindow();
    const monthfigures::Disagreements found = monthfigures::Compare(
        straight.db(), QStringLiteral("run without a break"),
        monthfigures::StoredPays(straight.db()), QStringLiteral("killed run and rerun"),
        monthfigures::StoredPays(killed.db()));
    EXPECT_TRUE(found.empty()) << monthfigures::Describe(found);
    EXPECT_EQ(killed.PayCount(), straight.PayCount());
}

} // namespace
