/*
 * Tests the payslip report through the fixture: the full printed layout of a salaried month, lines
 * that change with term, person and report choices, where the receipt text lands, how earnings
 * pair with deductions, long item lists, failing and empty runs, and that a run leaves the data
 * unchanged. Most cases change rows inside a nested transaction before RunOne, so each starts from
 * the stored synthetic pays. Comparisons use Line::Joined strings, so a failure shows the whole
 * page.
 */
#include "payslip_fixture.h"

#include <QRegularExpression>

namespace payslipstest {

namespace {

using Statements = std::vector<const char *>;

// Runs each statement with the pay's id bound to every "?".
void Apply(db::Database &database, const Statements &statements, std::int64_t payId)
{
    // One parameter is bound for each '?', all of them the same pay id, so a statement may name
    // the pay more than once, e.g. once in a nested SELECT.
    for (const char *sql : statements) {
        const QString text = QString::fromUtf8(sql);
        db::Params params(std::size_t(text.count(QLatin1Char('?'))),
                          db::Value(static_cast<long long>(payId)));
        database.Execute(text, params);
    }
}

} // namespace

// A month's pay of a salaried teacher, line by line as it prints.
TEST_F(PayslipTest, MonthlyPayslipOfASalariedTeacher)
{
    // The totals agree. Gross 1200 + 120 + 30 = 1350. Less 187,25 insurance (187,25 / 1350 =
    // 13,87%) leaves 1162,75 taxed. Less the 6,72 levy and 113,56 tax leaves 1042,47 payable,
    // which the receipt repeats in figures and words.
    const QStringList expected = {
        "D1|Επωνυμία Εταιρίας|: Εκπαιδευτήρια Συνθετικά",
        "D1|Είδος Επιχείρησης|:",
        "D1|Διεύθυνση|:",
        "D1|Τηλέφωνα|:",
        "D1|Α.Φ.Μ.|: 099999999",
        "D1|Δ.Ο.Υ.|:",
        "D0|",
        "D0|ΑΝΑΛΥΤΙΚΟ ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΣΗΜΕΙΩΜΑ ΑΠΟΔΟΧΩΝ",
        "D0|Μάιος 2024",
        "D0|",
        "D7|Ονοματεπώνυμο|Παπαδοπούλου Ελένη",
        "D7|Όνομα Πατρός ή Συζ.|",
        "D7|Ειδικότητα|",
        "D7|Είδος Σύμβασης|Μισθωτός",
        "D7|Ασφ. Ημερομίσθια|25",
        "D7|Ώρες Διδασκαλίας|20,00",
        "D7|Υποχρ. / Πραγματ. Ώρες|30 / 20",
        "D7|Υποχρ. / Πραγματ. Ημέρες|25 / 25",
        "D0|",
        "D0|ΑΝΑΛΥΣΗ ΜΙΣΘΟΥ",
        "D3|||[Μικτές Αποδοχές]|1.350,00|",
        "D3|Βασικός Μισθός|1.200,00|ΙΚΑ+ΕΤΕΑΕΠ|187,25|13,87%",
        "D3|Επίδομα Θέσης|120,00|* Αμοιβές που φορολογούνται|1.162,75|",
        "D3|Χρονοεπίδομα|30,00|Ειδική Εισφορά Αλληλεγγύης|6,72|",
        "D3|||Φόρος Μισθωτών Υπηρεσιών|113,56|",
        "D3|Μικτές Αποδοχές|1.350,00|Πληρωτέο Ποσό|1.042,47|",
        "D5|",
        "D0|",
        "D5|",
        "D0|Απόδειξη Πληρωμής",
        "D5|",
        "D1|Πληρώθηκαν στην/ον κ.|: Παπαδοπούλου   Ελένη",
        "D1|Ειδικότητα|:",
        "D1|Για την Μισθολογική Περίοδο|: Μάιος 2024",
        "D1|Ποσό|: 1.042,47",
        "D1||ΧΙΛΙΑ ΣΑΡΑΝΤΑ ΔΥΟ ΕΥΡΩ και ΣΑΡΑΝΤΑ ΕΠΤΑ ΛΕΠΤΑ",
        "D0|",
        "D1|Ημερομηνία|03/06/2024",
        "D0|",
        "D0|",
        "D1|Ο ΠΛΗΡΩΣΑΣ|........................................................",
        "D0|",
        "D1|Ο ΕΙΣΠΡΑΞΑΣ|........................................................",
        "D5|",
        "D0|"};
    // Contract 0 is the first salaried teacher; default options give the plain printed copy.
    EXPECT_EQ(Text(Joined(RunOne(PayOf(0, 5)))), Text(expected));
    EXPECT_EQ(outcome, reports::RunOutcome::Done);
    EXPECT_TRUE(host.messages.isEmpty());
}

// Lines that depend on the pay term, the employee and the report window's choices.
TEST_F(PayslipTest, LinesByTermEmployeeAndChoices)
{
    // `setup` runs with the case's pay id bound; `present` holds whole joined lines, while
    // `absent` holds labels, each checked through ValueOf.
    struct Case {
        const char *name;
        int contract;
        int term;
        Statements setup;
        reports::PayslipOptions options;
        QStringList present;
        QStringList absent; // labels (first texts) that must not print
    };
    // The month-only employee lines; cases for other terms expect none of them.
    const QStringList monthLines = {"Ασφ. Ημερομίσθια", "Ώρες Διδασκαλίας",
                                    "Υποχρ. / Πραγματ. Ώρες", "Υποχρ. / Πραγματ. Ημέρες"};
    // Each case changes one thing. Terms 19, 38 and 21 change the heading and the insured days.
    // The mailed options add the absence period to the suspension heading and keep the insured
    // days line. A blank husband's name falls back to the father's name. Apostrophes drop from the
    // company name. The payable amount prints in words. Contracts 3 and 4 print their hourly and
    // daily wage lines. An unrecognised PayWay leaves the contract type empty.
    const std::vector<Case> cases = {
        {"Month",
         0,
         5,
         {},
         {},
         {"D0|Μάιος 2024", "D7|Ασφ. Ημερομίσθια|25", "D7|Ώρες Διδασκαλίας|20,00",
          "D7|Υποχρ. / Πραγματ. Ώρες|30 / 20", "D7|Υποχρ. / Πραγματ. Ημέρες|25 / 25"},
         {}},
        {"ChristmasBonus", 0, 14, {}, {}, {"D0|Δώρο Χριστουγέννων 2024 (Δεκ)"}, monthLines},
        {"Retroactive",
         0,
         5,
         {"UPDATE TeachersPay SET PayTermId = 19, PayMonth = 3, PayAbsentStartDate = '2024-01-01', "
          "PayAbsentEndDate = '2024-02-29' WHERE PayId = ?"},
         {},
         {"D0|Αναδρ. ΜΕ κρατ. 2024 (Μαρ)(01/01/2024-29/02/2024)"},
         monthLines},
        {"Suspension",
         0,
         5,
         {"UPDATE TeachersPay SET PayTermId = 38, PayAbsentStartDate = '2024-05-02', "
          "PayAbsentEndDate = '2024-05-20' WHERE PayId = ?"},
         {},
         {"D0|Αναστολή Σύμβ. 2024 (Μαι)"},
         monthLines},
        // The mailed copy states the absence period and the insured days.
        {"SuspensionMailed",
         0,
         5,
         {"UPDATE TeachersPay SET PayTermId = 38, PayAbsentStartDate = '2024-05-02', "
          "PayAbsentEndDate = '2024-05-20' WHERE PayId = ?"},
         {false, false, false, true, true},
         {"D0|Αναστολή Σύμβ. 2024 (Μαι)(02/05/2024-20/05/2024)", "D7|Ασφ. Ημερομίσθια|25"},
         {"Ώρες Διδασκαλίας", "Υποχρ. / Πραγματ. Ώρες"}},
        {"ChristmasBonusMailed",
         0,
         14,
         {},
         {false, false, false, true, true},
         {"D0|Δώρο Χριστουγέννων 2024 (Δεκ)"},
         monthLines},
        {"Severance",
         0,
         5,
         {"UPDATE TeachersPay SET PayTermId = 21 WHERE PayId = ?"},
         {},
         {"D7|Ασφ. Ημερομίσθια|0"},
         {"Ώρες Διδασκαλίας"}},
        {"MarriedWoman",
         0,
         5,
         {"UPDATE TeachersMaster SET Sex = 'Γυναίκα', HusbandsName = 'Νικόλαος', "
          "FathersName = 'Ιωάννης' WHERE Id = (SELECT PayMasterId FROM TeachersPay "
          "WHERE PayId = ?)"},
         {},
         {"D7|Όνομα Πατρός ή Συζ.|Νικόλαος",
          "D1|Πληρώθηκαν στην/ον κ.|: Παπαδοπούλου   Ελένη   Ιωάννης"},
         {}},
        {"WomanWithBlankHusband",
         0,
         5,
         {"UPDATE TeachersMaster SET Sex = 'Γυναίκα', HusbandsName = '   ', "
          "FathersName = 'Ιωάννης' WHERE Id = (SELECT PayMasterId FROM TeachersPay "
          "WHERE PayId = ?)"},
         {},
         {"D7|Όνομα Πατρός ή Συζ.|Ιωάννης"},
         {}},
        {"NewestGradeOnly",
         0,
         5,
         {"UPDATE TeachersMaster SET MKlimUnifiedTwo = 'Κ-3', MKlimUnified = 'Β-2', MKlim = 'Γ-4' "
          "WHERE Id = (SELECT PayMasterId FROM TeachersPay WHERE PayId = ?)"},
         {},
         {"D7|Μ.Κ. NEOY Μισθολογίου|Κ-3"},
         {"Βαθμός-Μ.Κ. Ενιαίου Μισθολογίου", "Μισθ. Κλιμάκιο (Παλαιό)", "Μισθ. Κλιμάκιο"}},
        {"AllGrades",
         0,
         5,
         {"UPDATE TeachersMaster SET MKlimUnifiedTwo = 'Κ-3', MKlimUnified = 'Β-2', MKlim = 'Γ-4' "
          "WHERE Id = (SELECT PayMasterId FROM TeachersPay WHERE PayId = ?)"},
         {false, false, false, true},
         {"D7|Μ.Κ. NEOY Μισθολογίου|Κ-3", "D7|Βαθμός-Μ.Κ. Ενιαίου Μισθολογίου|Β-2",
          "D7|Μισθ. Κλιμάκιο (Παλαιό)|Γ-4"},
         {"Μισθ. Κλιμάκιο"}},
        {"OldGradeAlone",
         0,
         5,
         {"UPDATE TeachersMaster SET MKlimUnifiedTwo = ' ', MKlimUnified = NULL, MKlim = 'Γ-4' "
          "WHERE Id = (SELECT PayMasterId FROM TeachersPay WHERE PayId = ?)"},
         {false, false, false, true},
         {"D7|Μισθ. Κλιμάκιο|Γ-4"},
         {"Μ.Κ. NEOY Μισθολογίου", "Βαθμός-Μ.Κ. Ενιαίου Μισθολογίου", "Μισθ. Κλιμάκιο (Παλαιό)"}},
        {"PayableInWords",
         0,
         5,
         {"UPDATE TeachersPay SET PayFinalAmnt = 450.5 WHERE PayId = ?"},
         {},
         {"D1|Ποσό|: 450,50", "D1||ΤΕΤΡΑΚΟΣΙΑ ΠΕΝΗΝΤΑ ΕΥΡΩ και ΠΕΝΗΝΤΑ ΛΕΠΤΑ",
          "D3|Μικτές Αποδοχές|1.350,00|Πληρωτέο Ποσό|450,50|"},
         {}},
        {"ApostrophesDropped",
         0,
         5,
         {"UPDATE Companies SET Company = 'Ο''Κόνορ Α.Ε.', Phone0 = '210 1234567', "
          "Phone2 = '6970000000' WHERE Id = (SELECT CompanyId FROM TeachersRelations "
          "WHERE Id = (SELECT PayTeacherRelationId FROM TeachersPay WHERE PayId = ?))"},
         {},
         {"D1|Επωνυμία Εταιρίας|: ΟΚόνορ Α.Ε.", "D1|Τηλέφωνα|: 210 1234567      6970000000"},
         {}},
        {"SubsidyLoanAndFund",
         0,
         5,
         {"UPDATE TeachersPay SET PayClientSupportAmnt = 100, PayLoanAmnt = 50.5, "
          "PayMinusIKA = 12 WHERE PayId = ?"},
         {},
         {"D3|||Ποσό Επιδότησης|100,00|", "D3|||Δάνεια/Προκαταβολές|50,50|",
          "D3|||Είσπραξη από ΙΚΑ|12,00|"},
         {}},
        {"HourlyAndDailyWages",
         3,
         5,
         {},
         {},
         {"D7|Είδος Σύμβασης|Ωρομίσθιος", "D7|Ημερομίσθιο / Ωρομίσθιο|50,72 / 0,00"},
         {"Ημερομίσθιο"}},
        {"DailyWorker",
         4,
         5,
         {},
         {},
         {"D7|Είδος Σύμβασης|Ημερομίσθιος", "D7|Ώρες Εργασίας|30,00", "D7|Ημερομίσθιο|45,20"},
         {"Ώρες Διδασκαλίας", "Ημερομίσθιο / Ωρομίσθιο"}},
        {"UnknownContractWay",
         0,
         5,
         {"UPDATE TeachersRelations SET PayWay = 7 WHERE Id = (SELECT PayTeacherRelationId "
          "FROM TeachersPay WHERE PayId = ?)"},
         {},
         {"D7|Είδος Σύμβασης|"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nested inside the fixture's transaction and dropped at the end of each iteration, so one
        // case's setup never reaches the next.
        db::Transaction scope(db());
        // Looked up inside the nested scope, and after nothing has changed yet, so the setup
        // statements act on the stored pay.
        const std::int64_t payId = PayOf(c.contract, c.term);
        Apply(db(), c.setup, payId);
        const Page page = RunOne(payId, c.options);
        const QStringList lines = Joined(page);
        for (const QString &line : c.present)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n"
                                              << lines.join('\n').toStdString();
        for (const QString &label : c.absent)
            EXPECT_EQ(ValueOf(page, label), QStringLiteral("<none>")) << label.toStdString();
    }
}

// Where the System row's receipt text prints, its lines joined.
TEST_F(PayslipTest, ReceiptText)
{
    // Leading and trailing blanks plus both CRLF and LF breaks; the expected D2 text shows the
    // breaks removed with no blank in their place and the ends trimmed.
    db().Execute(QStringLiteral("UPDATE System SET ReceiptText = ?"),
                 {QStringLiteral("  Βεβαιώνεται η καταβολή\r\nτων αποδοχών\nτου μήνα  ")});
    const QString text = QStringLiteral("D2|Βεβαιώνεται η καταβολήτων αποδοχώντου μήνα");
    struct Case {
        reports::PayslipOptions options;
        int before; // lines before the text: -1 none printed
    };
    // Index 28 follows the "D5|" and "D0|" after the salary analysis totals; index 45 is just past
    // the 45 lines of the monthly page, i.e. after everything else.
    const Case cases[] = {
        {{true, false, false, false}, 28}, // after the salary analysis, before the receipt
        {{true, false, true, false}, 45},  // last
        {{false, false, false, false}, -1},
        {{false, false, true, false}, -1},
    };
    for (const Case &c : cases) {
        const QStringList lines = Joined(RunOne(PayOf(0, 5), c.options));
        EXPECT_EQ(lines.indexOf(text), c.before) << lines.join('\n').toStdString();
        // Also checks the text prints only once, not at both places.
        EXPECT_EQ(lines.count(text), c.before < 0 ? 0 : 1);
    }
}

// The earnings beside the deductions, with the taxed amount once, before the first tax or levy.
TEST_F(PayslipTest, SalaryAnalysisRows)
{
    // Rules of the salaried type for the codes used below.
    const auto payInRule = [&](const QString &code) {
        // Adds a rule of the salaried type (types[0]) for the earning `code`, ordered 90 and not
        // expired, and returns the new rule's id for the pay's items to point at.
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                    "OrderNo, Expired) SELECT ?, ID, 90, 0 FROM SystemPayIn "
                                    "WHERE Code = ?"),
                     {static_cast<long long>(school().types[0]), code});
        return db().LastInsertId();
    };
    const auto payOutRule = [&](const QString &code) {
        db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                    "OrderNo, Expired) SELECT ?, ID, 90, 0 FROM SystemPayOut "
                                    "WHERE Code = ?"),
                     {static_cast<long long>(school().types[0]), code});
        return db().LastInsertId();
    };
    // Earning n is stored as 100 + n. Deduction n is stored as 1 + n, plus an extra 0,50 on odd n,
    // with percent `percent` + n.
    struct Case {
        const char *name;
        int earnings;
        QStringList deductions; // codes; "gone" for a rule that no longer exists
        QStringList rows;       // "earning|amount|deduction|amount|percent"
        const char *earningCode = "S01";
        double percent = 10; // of the first deduction, one more for each next
    };
    // In TaxThird the F03 row shows 2,50, i.e. amount 2 plus extra 0,50 summed. The taxed amount
    // of 900 prints once, just before F06, the first tax. F06 (n = 2, 12%) prints no percent. When
    // deductions outnumber earnings, the left columns are empty. An unknown rule prints "Λάθος
    // Περιγραφή Κράτησης", and S29 prints with an asterisk and an explicit 0%.
    const std::vector<Case> cases = {
        {"TaxThird",
         5,
         {"F01", "F03", "F06", "F04", "F05", "F07", "F08", "F09"},
         {"Βασικός Μισθός|100,00|@F01|1,00|10%", "Βασικός Μισθός|101,00|@F03|2,50|11%",
          "Βασικός Μισθός|102,00|* Αμοιβές που φορολογούνται|900,00|",
          "Βασικός Μισθός|103,00|@F06|3,00|", "Βασικός Μισθός|104,00|@F04|4,50|13%",
          "||@F05|5,00|14%", "||@F07|6,50|15%", "||@F08|7,00|16%", "||@F09|8,50|17%"}},
        {"TaxAndLevy",
         2,
         {"F21", "F06"},
         {"Βασικός Μισθός|100,00|* Αμοιβές που φορολογούνται|900,00|",
          "Βασικός Μισθός|101,00|@F21|1,00|", "||@F06|2,50|"}},
        {"NoItems", 0, {}, {}},
        {"RuleGone",
         1,
         {"F01", "gone", "F03"},
         {"Βασικός Μισθός|100,00|@F01|1,00|10%", "||Λάθος Περιγραφή Κράτησης|2,50|11%",
          "||@F03|3,00|12%"}},
        {"VoluntaryBenefitAndZeroPercent",
         1,
         {"F09"},
         {"* Οικειοθελής Πρόσθετη Παροχή εξ Ελευθεριότητας|100,00|@F09|1,00|0%"},
         "S29",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction scope(db());
        const std::int64_t payId = PayOf(0, 5);
        // Removes the pay's stored items so only the case's own items print; PayCleanAmnt 900 is
        // the taxed amount the rows expect.
        db().Execute(QStringLiteral("DELETE FROM TeachersPayIn WHERE TeachersPay_PayID = ?"),
                     {static_cast<long long>(payId)});
        db().Execute(QStringLiteral("DELETE FROM TeachersPayOut WHERE TeachersPay_PayID = ?"),
                     {static_cast<long long>(payId)});
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayCleanAmnt = 900 WHERE PayId = ?"),
                     {static_cast<long long>(payId)});
        const std::int64_t basic = payInRule(QString::fromLatin1(c.earningCode));
        for (int n = 0; n < c.earnings; ++n)
            db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                        "RelationsPayIn_ID, PayIn_ID, PayInAmnt) "
                                        "VALUES (?, ?, 0, ?)"),
                         {static_cast<long long>(payId), static_cast<long long>(basic), 100.0 + n});
        for (int n = 0; n < c.deductions.size(); ++n) {
            const bool gone = c.deductions[n] == QLatin1String("gone");
            // A rule id with no rule row, giving the fallback description.
            const std::int64_t rule = gone ? 999999 : payOutRule(c.deductions[n]);
            db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                        "ClientPayOutAmnt, ClientPayOutExtraAmnt, "
                                        "ClientPayOutPRC, RelationsPayOut_ID) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {static_cast<long long>(payId), 1.0 + n, n % 2 ? 0.5 : 0.0, c.percent + n,
                          static_cast<long long>(rule)});
        }
        QStringList expected;
        // Each "@Fxx" becomes that deduction's description as stored in SystemPayOut, so the
        // expectation follows the database rather than fixed texts.
        for (QString row : c.rows) {
            static const QRegularExpression code(QStringLiteral("@(F\\d\\d)"));
            const QRegularExpressionMatch match = code.match(row);
            if (match.hasMatch())
                row.replace(match.captured(0),
                            db().Scalar(QStringLiteral("SELECT Description FROM SystemPayOut "
                                                       "WHERE Code = ?"),
                                        {match.captured(1)})
                                .toString());
            expected << QStringLiteral("D3|") + row;
        }
        QStringList rows;
        for (const Line &line : ItemRows(RunOne(payId)))
            rows << line.Joined();
        EXPECT_EQ(Text(rows), Text(expected));
    }
}

// Forty earnings and five deductions: forty rows, nothing cut.
TEST_F(PayslipTest, ManyEarningsAllListed)
{
    const std::int64_t payId = PayOf(0, 5);
    // Copies every stored item of the pay at amount 1, doubling the count, before topping up
    // below.
    db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, RelationsPayIn_ID, "
                                "PayIn_ID, PayInAmnt) SELECT TeachersPay_PayID, "
                                "RelationsPayIn_ID, PayIn_ID, 1 FROM TeachersPayIn WHERE "
                                "TeachersPay_PayID = ?"),
                 {static_cast<long long>(payId)});
    const int earnings = int(db().Scalar(QStringLiteral("SELECT count(*) FROM TeachersPayIn "
                                                        "WHERE TeachersPay_PayID = ?"),
                                         {static_cast<long long>(payId)})
                                 .toInt());
    // Adds single copies at amount 2 until there are 40 items; with 40 or more already stored,
    // nothing is added.
    for (int n = earnings; n < 40; ++n)
        db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                    "RelationsPayIn_ID, PayIn_ID, PayInAmnt) SELECT "
                                    "TeachersPay_PayID, RelationsPayIn_ID, PayIn_ID, 2 FROM "
                                    "TeachersPayIn WHERE TeachersPay_PayID = ? LIMIT 1"),
                     {static_cast<long long>(payId)});
    const std::vector<Line> rows = ItemRows(RunOne(PayOf(0, 5)));
    // Checked as an assertion so back() below is never called on an empty vector.
    ASSERT_EQ(rows.size(), 40u);
    // With only five deductions, the fortieth row has no deduction text.
    EXPECT_EQ(rows.back().texts.value(2), QString());
}

// A failure inside a payslip ends the run with the error: nothing is shown.
TEST_F(PayslipTest, FailureEndsTheRun)
{
    // Alters the hours rows of contract 3, the hourly teacher, so that its payslip fails. Listed
    // after a salaried pay, it shows one failure ends the whole run.
    db().Execute(QStringLiteral("UPDATE TeachersPayHours SET PayOrderNo = 9 WHERE "
                                "TeacherRelationId = ?"),
                 {static_cast<long long>(school().contracts[3].id)});
    const std::vector<Page> pages =
        Run({PayOf(0, 5), PayOf(3, 5)}, reports::PayslipFilters({false, true, false, false}));
    EXPECT_EQ(outcome, reports::RunOutcome::Failed);
    EXPECT_TRUE(host.windows.empty());
    // Exactly one message: the error is reported once, and no window or no-rows box follows.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(
        QStringLiteral("Ανάλυση Μισθοδοσίας: Η εκτύπωση σταμάτησε από σφάλμα")));
}

// Each pay from a page of its own, in the order given; no pays, the no-rows message.
TEST_F(PayslipTest, PagesAndOrder)
{
    // The order given mixes terms: contract 2's May pay, contract 0's Christmas bonus, then
    // contract 1's May pay, and the pages keep that order.
    const std::vector<Page> pages =
        Run({PayOf(2, 5), PayOf(0, 14), PayOf(1, 5)}, reports::PayslipFilters({}));
    ASSERT_EQ(pages.size(), 3u);
    const QStringList names = {"Νικολάου Ελένη", "Παπαδοπούλου Ελένη", "Γεωργίου Ελένη"};
    for (std::size_t n = 0; n < pages.size(); ++n) {
        EXPECT_EQ(pages[n].front().Joined(),
                  QStringLiteral("D1|Επωνυμία Εταιρίας|: Εκπαιδευτήρια Συνθετικά"));
        EXPECT_EQ(ValueOf(pages[n], QStringLiteral("Ονοματεπώνυμο")), names[int(n)]);
    }
    // All pages of a run go to a single window.
    EXPECT_EQ(host.windows.size(), 1u);

    // A fresh host, so its messages and windows hold only this run's.
    RecordingHost empty;
    reports::PayslipProvider provider(context(), empty, QStringLiteral(RAVELT_DATA_DIR));
    EXPECT_EQ(provider.Main(710, QStringLiteral("Ανάλυση Μισθοδοσίας"),
                            reports::PayslipSelectionOfPays({}), 0, 2, reports::EmptyFilters()),
              reports::RunOutcome::NoRows);
    EXPECT_EQ(empty.messages,
              QStringList{QStringLiteral("Ανάλυση Μισθοδοσίας: Δεν υπάρχουν εγγραφές που να "
                                         "ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...")});
    EXPECT_TRUE(empty.windows.empty());
}

// A run reads and writes nothing: the database is as it was.
TEST_F(PayslipTest, RunChangesNoRow)
{
    // Pay count, hours count and summed payable joined into one string; SQLite's total() gives 0.0
    // rather than NULL on no rows, so the string always compares.
    const QString count =
        QStringLiteral("SELECT (SELECT count(*) FROM TeachersPay) || '/' || (SELECT count(*) FROM "
                       "TeachersPayHours) || '/' || (SELECT total(PayFinalAmnt) FROM TeachersPay)");
    const QString before = db().Scalar(count).toString();
    Run({PayOf(3, 5)}, reports::PayslipFilters({true, true, true, true}));
    EXPECT_EQ(db().Scalar(count).toString(), before);
    // Depth 1 means only the fixture's per-test transaction is open: the run left none of its own
    // open.
    EXPECT_EQ(db().TransactionDepth(), 1);
}

} // namespace payslipstest
