// What the clerk chose is what opens: a list read again stays on the chosen employee, a click
// acts on what the clerk saw, and a window that outlives a change of the date or the period
// opens its records under the working context of that moment; a record opened before the change
// is refused a save that would store it under another period, in words that tell the two apart.
#include "app/program_windows.h"
#include "pay/engine/day_lines.h"
#include "pay/engine/tests/synthetic_company.h"
#include "pay/inputs/employee_panel.h"
#include "pay/inputs/frm_teachers_hours.h"
#include "pay/inputs/frm_teachers_loans.h"
#include "pay/inputs/hours_day_grid.h"
#include "pay/inputs/loan_ledger.h"
#include "pay/window/frm_teachers_pay.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/window_coordination.h"
#include "testing/desktop/real_input.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace {

using shelltest::Find;
using shelltest::ShownButtons;

// The company's people in the order of the pay list; the last one is paid by the hour.
const char *const kSurnames[] = {"Γεωργίου", "Νικολάου", "Παππά", "Σταματίου"};
enum Person { kGeorgiou, kNikolaou, kPappa, kStamatiou };

const QDate kNovember20(2024, 11, 20);

void Click(QWidget *window, const char *name)
{
    Find<QAbstractButton>(window, QLatin1String(name))->click();
    QApplication::processEvents();
}

void CloseDeleted()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A school of three salaried employees and one paid by the hour, all linked to the company,
// worked on in November 2024 (the 20th); the main window over the program's windows, shown.
class ChosenRecordTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        const synthetic::SyntheticCompany school(db(), synthetic::Shape{.contracts = 4});
        school.LinkEmployees();
        for (int person = kGeorgiou; person <= kStamatiou; ++person) {
            masters[person] = school.contracts[std::size_t(person)].master;
            contracts[person] = school.contracts[std::size_t(person)].id;
            db().Execute(QStringLiteral("UPDATE TeachersMaster SET SurName = ? WHERE ID = ?"),
                         {QString::fromUtf8(kSurnames[person]), qlonglong(masters[person])});
        }
        company = school.company;
        context.CurrentCompanyId = std::int32_t(company);
        context.CurrentCompanyName = QStringLiteral("Εκπαιδευτήρια Συνθετικά");
        context.CurrentCompanyTaxNo = QStringLiteral("099999999");
        context.CurrentCompanyType = 2;
        SetPeriod(11, kNovember20);
        OpenShown(app::AllProgramWindows());
    }

    void TearDown() override
    {
        if (mdi) {
            answers.Answer(shell::Answer::Yes);
            answers.Answer(shell::Answer::Yes);
            mdi->CloseAll();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void SetPeriod(int term, const QDate &date)
    {
        context.CurrentPayTermId = std::int16_t(term);
        context.CurrentPayTermName =
            db().Scalar(QStringLiteral("SELECT PayTerm FROM PayTerms WHERE Id = ?"), {term})
                .toString();
        context.WorkDate = date;
    }

    QWidget *OpenFromMenu(const char *entry, const char *window)
    {
        mdi->MenuEntry(QString::fromLatin1(entry))->trigger();
        QApplication::processEvents();
        return mdi->ChildWindow(QString::fromLatin1(window));
    }

    // The changes as the clerk makes them, through their dialogs.
    void ChangeDate(const QDate &date)
    {
        mdi->ShowChangeDate();
        QWidget *dialog = mdi->ChildWindow(QStringLiteral("frmChangeDate"));
        ASSERT_NE(dialog, nullptr);
        Find<shell::DateBox>(dialog, QStringLiteral("mhDate"))->SetDate(date);
        Click(dialog, "cmdCancel");
        CloseDeleted();
    }
    void ChangePeriod(int term)
    {
        mdi->ShowChangePayTerm();
        QWidget *dialog = mdi->ChildWindow(QStringLiteral("frmChangePayTerm"));
        ASSERT_NE(dialog, nullptr);
        Find<QListWidget>(dialog, QStringLiteral("lstPayTerms"))->setCurrentRow(term - 1);
        Click(dialog, "cmdChange");
        CloseDeleted();
    }

    // Departments: the first employee's contract in two of them, the others in one.
    void AddDepartments()
    {
        for (int n = 1; n <= 2; ++n)
            db().Execute(QStringLiteral("INSERT INTO Schools (SchoolDescription, SchoolAA, "
                                        "Companies_ID) VALUES (?, ?, ?)"),
                         {QStringLiteral("Τμήμα %1").arg(n), n, qlonglong(company)});
        db().Execute(QStringLiteral("UPDATE TeachersRelationsSchools SET Schools_ID = (SELECT "
                                    "MIN(ID) FROM Schools)"));
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                    "Schools_ID, ObligationHours, RealHours, ObligationDays, "
                                    "RealDays, Valid) SELECT ?, MAX(ID), 30, 10, 25, 10, -1 FROM "
                                    "Schools"),
                     {qlonglong(contracts[kGeorgiou])});
    }

    // Pay rows of the other employees than `person`.
    int PaysOfOthers(Person person)
    {
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE "
                                              "PayMasterId <> ?"),
                               {qlonglong(masters[person])})
                       .toInt());
    }

    std::int64_t company = 0;
    std::int64_t masters[4] = {};
    std::int64_t contracts[4] = {};
};

// --- A change under an open window ---------------------------------------------------------

enum class Window { Pay, Hours, Loans };
enum class Change { DateInTheMonth, DateIntoNextMonth, Period };

struct ChangeCase {
    const char *name;
    Change change;
    int term;   // the working period after it
    QDate date; // and date
};

const ChangeCase kChanges[] = {
    {"DateInTheMonth", Change::DateInTheMonth, 11, QDate(2024, 11, 28)},
    {"DateIntoNextMonth", Change::DateIntoNextMonth, 11, QDate(2024, 12, 10)},
    {"Period", Change::Period, 10, QDate(2024, 10, 31)},
};

struct WindowCase {
    const char *name;
    Window window;
};

const WindowCase kWindows[] = {
    {"Pay", Window::Pay}, {"Hours", Window::Hours}, {"Loans", Window::Loans}};

void PrintTo(const ChangeCase &c, std::ostream *out)
{
    *out << c.name;
}

void PrintTo(const WindowCase &c, std::ostream *out)
{
    *out << c.name;
}

// The two «…» parts of a refusal: what the record was opened for and what is current.
QStringList QuotedParts(const QString &text)
{
    QStringList parts;
    const QRegularExpression quoted(QStringLiteral("«([^»]*)»"));
    for (auto it = quoted.globalMatch(text); it.hasNext();)
        parts << it.next().captured(1);
    return parts;
}

class ChangeUnderAWindow
    : public ChosenRecordTest,
      public ::testing::WithParamInterface<std::tuple<WindowCase, ChangeCase, bool>> {
protected:
    Window Kind() const { return std::get<0>(GetParam()).window; }
    const ChangeCase &Case() const { return std::get<1>(GetParam()); }

    // The window open on its list.
    void OpenOnItsList()
    {
        static const char *const kEntries[] = {"mnuPay_2", "mnuPay_1", "mnuPay_0"};
        static const char *const kNames[] = {"frmTeachersPay", "frmTeachersHours",
                                             "frmTeachersLoans"};
        window = OpenFromMenu(kEntries[int(Kind())], kNames[int(Kind())]);
        ASSERT_NE(window, nullptr);
        Click(window, "cmdContinueSelect");
    }

    // The record opened as the clerk does ("Συνέχεια" of the pay, "Επιλογή" then "Ενημέρωση"
    // with the offered period for the hours, "Επιλογή" for the loans) and something typed.
    void OpenAndType()
    {
        Person person = Kind() == Window::Hours ? kStamatiou : kNikolaou;
        auto *panel = window->findChild<payinputs::EmployeeSelectionPanel *>();
        ASSERT_TRUE(panel->List().FindByKey(QStringLiteral("ID"), masters[person]));
        if (Kind() == Window::Pay) {
            Click(window, "cmdContinue");
            Find<shell::NumberInput>(window, QStringLiteral("mhIKADays"))->SetValue(22);
        } else if (Kind() == Window::Hours) {
            Click(window, "cmdSelect");
            Click(window, "cmdCompute");
            // The first Monday of the offered period, which starts on the month's first.
            typedDay = QDate(context.WorkDate.year(), context.WorkDate.month(), 1);
            while (typedDay.dayOfWeek() != Qt::Monday)
                typedDay = typedDay.addDays(1);
            shell::ArrayGridModel &grid = Hours().DayGrid().Model();
            ASSERT_TRUE(grid.setData(grid.index(typedDay.day() - 1, pay::line::HoursOf(0)),
                                     QStringLiteral("3")));
        } else {
            Click(window, "cmdSelect");
            shell::ArrayGridModel &grid = Loans().Ledger().Model();
            ASSERT_TRUE(grid.setData(grid.index(0, payinputs::loan::In), QStringLiteral("150")));
        }
    }

    QString Typed() const
    {
        if (Kind() == Window::Pay)
            return qobject_cast<paywindow::frmTeachersPay *>(window)->PaySnapshotText();
        const shell::ArrayGridModel &grid =
            Kind() == Window::Hours ? Hours().DayGrid().Model() : Loans().Ledger().Model();
        QStringList cells;
        for (int row = 0; row < grid.rowCount(); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                cells << grid.index(row, column).data().toString();
        return cells.join(QLatin1Char('|'));
    }

    void Save() { Click(window, Kind() == Window::Pay ? "cmdCompute" : "cmdSave"); }

    // What the save stored, under the period given.
    int Stored(int term, const QDate &date)
    {
        if (Kind() == Window::Pay)
            return int(
                db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE "
                                           "PayTeacherRelationId = ? AND PayTermId = ? AND "
                                           "PayYear = ? AND PayMonth = ? AND "
                                           "PayIkaDays = 22"),
                            {qlonglong(contracts[kNikolaou]), term, date.year(), date.month()})
                    .toInt());
        if (Kind() == Window::Hours)
            return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours WHERE "
                                                  "TeacherRelationId = ? AND PayTermId = ? AND "
                                                  "PayYear = ? AND PayMonth = ? AND PayDate = ? "
                                                  "AND PayHours0 = 3"),
                                   {qlonglong(contracts[kStamatiou]), term, date.year(),
                                    date.month(), typedDay})
                           .toInt());
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE "
                                              "LoanInAmnt = 150"))
                       .toInt());
    }
    int StoredAnything()
    {
        return int(db().Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM TeachersPay) + "
                                              "(SELECT COUNT(*) FROM TeachersPayHours) + "
                                              "(SELECT COUNT(*) FROM TeachersLoans)"))
                       .toInt());
    }

    payinputs::frmTeachersHours &Hours() const
    {
        return *qobject_cast<payinputs::frmTeachersHours *>(window);
    }
    payinputs::frmTeachersLoans &Loans() const
    {
        return *qobject_cast<payinputs::frmTeachersLoans *>(window);
    }

    QPointer<QWidget> window;
    QDate typedDay; // the day whose hours were typed
};

// After the change the record opens under the working context and is stored there (a month's pay
// under a date of the next month is refused by the pay's own check of the two); a window the
// change closes (hours and loans under a period change) is gone. Before it, a save that would
// store the record under another period than it was opened for is refused, naming both in
// different words, and keeps the typing; a change that moves nothing the record is stored by
// (the date within the month, any date for the loans) lets it be stored as opened.
TEST_P(ChangeUnderAWindow, StoresUnderTheContextItWasOpenedUnderOrIsRefused)
{
    const ChangeCase &change = Case();
    const bool openedBefore = std::get<2>(GetParam());
    OpenOnItsList();
    if (openedBefore) {
        OpenAndType();
        // The edit holds the context: what slips past changes it under the record.
        SetPeriod(change.term, change.date);
    } else if (change.change == Change::Period) {
        ChangePeriod(change.term);
    } else {
        ChangeDate(change.date);
    }
    ASSERT_EQ(context.CurrentPayTermId, change.term);
    ASSERT_EQ(context.WorkDate, change.date);
    if (!openedBefore && change.change == Change::Period && Kind() != Window::Pay) {
        CloseDeleted();
        EXPECT_TRUE(window.isNull()) << "closed by the change";
        return;
    }
    if (!openedBefore)
        OpenAndType();
    const QString typed = Typed();
    answers.Clear();
    Save();

    const bool keyMoved = Kind() != Window::Loans && change.change != Change::DateInTheMonth;
    if (openedBefore && keyMoved) {
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        const QString text = answers.messages()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Η εγγραφή ανοίχτηκε για την περίοδο")))
            << text.toStdString();
        const QStringList periods = QuotedParts(text);
        ASSERT_EQ(periods.size(), 2) << text.toStdString();
        EXPECT_NE(periods[0], periods[1]) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("κλείστε την εγγραφή και ανοίξτε την ξανά")))
            << text.toStdString();
        EXPECT_EQ(Typed(), typed);
        EXPECT_TRUE(shell::EditHolds(*mdi));
        EXPECT_EQ(StoredAnything(), 0);
        return;
    }
    EXPECT_FALSE(answers.Transcript().contains(QStringLiteral("ανοίχτηκε")))
        << answers.Transcript().toStdString();
    if (Kind() == Window::Pay && !openedBefore && change.change == Change::DateIntoNextMonth) {
        // A month's pay under a date of another month: the pay's own check of the two refuses
        // it, in the new context as in any.
        EXPECT_TRUE(answers.Transcript().contains(QStringLiteral("ασυμφωνία")))
            << answers.Transcript().toStdString();
        EXPECT_EQ(StoredAnything(), 0);
        return;
    }
    EXPECT_FALSE(shell::EditHolds(*mdi)) << answers.Transcript().toStdString();
    const int term = openedBefore ? 11 : change.term;
    const QDate date = openedBefore ? kNovember20 : change.date;
    EXPECT_EQ(Stored(term, date), 1) << answers.Transcript().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeUnderAWindow,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::ValuesIn(kChanges), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name +
                                    (std::get<2>(info.param) ? "OpenedBefore" : "OpenedAfter");
                         });

// --- The pay list keeps the clerk's choice ---------------------------------------------------

// The clerk's hand: on a desktop of the test's own, real pointer clicks through the X server;
// offscreen, the buttons' own clicks.
class Hand {
public:
    Hand() : real_(fixtures::OnRealDesktop()) {}

    bool Real() const { return real_; }

    // The main window up and active before the first click.
    void Before(QWidget &main)
    {
        if (!real_)
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    void Press(QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(widget, nullptr);
        if (real_) {
            ASSERT_TRUE(input_.Click(widget, at));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->click();
        } else {
            QTest::mouseClick(widget, Qt::LeftButton, {},
                              at.x() < 0 ? widget->rect().center() : at);
        }
        QApplication::processEvents();
    }
    void Press(QWidget *window, const char *name)
    {
        Press(Find<QWidget>(window, QLatin1String(name)));
    }
    void PressRow(QTableView *list, int row)
    {
        Press(list->viewport(), list->visualRect(list->model()->index(row, 1)).center());
    }
    void PressItem(QListWidget *list, int row)
    {
        list->scrollToItem(list->item(row));
        Press(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    void PressButton(shell::frmMdi &mdi, int button)
    {
        Press(mdi.Toolbar()->widgetForAction(mdi.Button(button)));
    }
    // The frame's title: the window made active as a clerk does.
    void PressTitle(QWidget *window)
    {
        auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        Press(frame,
              QPoint(frame->width() / 2,
                     frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) / 2));
    }
    // The date changed through its dialog: the toolbar's button, the date typed, the button that
    // takes it.
    void ChangeDate(shell::frmMdi &mdi, const QDate &date)
    {
        PressButton(mdi, shell::kChangeDateButton);
        QWidget *dialog = mdi.ChildWindow(QStringLiteral("frmChangeDate"));
        ASSERT_NE(dialog, nullptr);
        Find<shell::DateBox>(dialog, QStringLiteral("mhDate"))->SetDate(date);
        Press(dialog, "cmdCancel");
        CloseDeleted();
    }
    fixtures::RealInput &Input() { return input_; }

private:
    bool real_;
    fixtures::RealInput input_;
};

// Whatever happens between the choice and "Συνέχεια" (another window made active and back with a
// save stored meanwhile, a change of the date or the period, a box closed), "Συνέχεια" opens the
// chosen employee's pay and nothing is written for another employee. On a desktop of its own the
// clerk's clicks are real.
TEST_F(ChosenRecordTest, TheChosenEmployeesPayOpensWhateverCameBetweenDesktop)
{
    Hand hand;
    hand.Before(*mdi);
    AddDepartments();
    QWidget *loans = OpenFromMenu("mnuPay_0", "frmTeachersLoans");
    auto *pay =
        qobject_cast<paywindow::frmTeachersPay *>(OpenFromMenu("mnuPay_2", "frmTeachersPay"));
    ASSERT_NE(pay, nullptr);
    std::optional<shell::RecordingAnswerer> recording;
    hand.Press(pay, "cmdContinueSelect");
    auto *list = Find<QTableView>(pay, QStringLiteral("tdbg"));
    const auto steps = std::initializer_list<std::pair<const char *, std::function<void()>>>{
        {"another window",
         [&] {
             hand.PressTitle(loans);
             // Something stored meanwhile: the list is worth reading again.
             db().Execute(QStringLiteral("UPDATE TeachersMaster SET Name = Name"));
         }},
        {"date",
         [&] {
             hand.ChangeDate(*mdi, QDate(2024, 11, 25));
             ASSERT_EQ(context.WorkDate, QDate(2024, 11, 25));
             EXPECT_EQ(mdi->ActiveChild(), pay) << "active again after the dialog";
         }},
        {"period",
         [&] {
             hand.PressButton(*mdi, shell::kChangePayTermButton);
             QWidget *dialog = mdi->ChildWindow(QStringLiteral("frmChangePayTerm"));
             ASSERT_NE(dialog, nullptr);
             hand.PressItem(Find<QListWidget>(dialog, QStringLiteral("lstPayTerms")), 9);
             hand.Press(dialog, "cmdChange");
             CloseDeleted();
             ASSERT_EQ(context.CurrentPayTermId, 10);
             EXPECT_EQ(mdi->ActiveChild(), pay) << "active again after the dialog";
         }},
        {"box",
         [&] {
             // The only user: the user button says so in a box, which the clerk closes.
             if (hand.Real()) {
                 messages.SetAnswerer({});
                 hand.Input().AnswerNextBox(QStringLiteral("OK"));
             }
             hand.PressButton(*mdi, shell::kChangeUserButton);
             if (hand.Real())
                 recording.emplace(messages);
             QApplication::processEvents();
         }},
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        hand.PressRow(list, 1);
        ASSERT_EQ(pay->Panel().MasterId(), masters[kNikolaou]);
        step();
        hand.Press(pay, "cmdContinue");
        EXPECT_TRUE(Find<QLabel>(pay, QStringLiteral("lbGeneral"))
                        ->text()
                        .startsWith(QString::fromUtf8(kSurnames[kNikolaou])))
            << Find<QLabel>(pay, QStringLiteral("lbGeneral"))->text().toStdString();
        EXPECT_EQ(PaysOfOthers(kNikolaou), 0);
        EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_chosen_pay_after_") +
                                                 QString::fromLatin1(name).replace(' ', '_')));
        hand.Press(pay, "cmdReturn");
        ASSERT_EQ(pay->Mode(), paywindow::kListMode);
    }
}

// --- A click that brings the pay list back -----------------------------------------------------

// Where the clerk was when another workstation changed the list, and what the click back hits.
struct ClickBackCase {
    const char *name;
    bool fromAnotherProgram; // else from another window of the program
    bool onScrollBar;        // else on the row that shows Παππά
    bool twice = false;      // a double click
};

void PrintTo(const ClickBackCase &c, std::ostream *out)
{
    *out << c.name;
}

class ClickBack : public ChosenRecordTest, public ::testing::WithParamInterface<ClickBackCase> {
protected:
    static QString Surname(const QTableView *list, int row)
    {
        return list->model()->index(row, 1).data().toString();
    }

    // The pay window made so low that its list shows two rows of the four and scrolls.
    static void ShowTwoRows(QWidget *pay, QTableView *list)
    {
        auto *frame = qobject_cast<QMdiSubWindow *>(pay->parentWidget());
        const int row = list->verticalHeader()->sectionSize(0);
        frame->resize(frame->width(),
                      frame->height() - (list->viewport()->height() - 2 * row - row / 2));
        QApplication::processEvents();
    }

    // Where a click on the scroll bar pages down.
    static QPoint PageDownPoint(const QScrollBar *bar)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        return bar->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar)
            .center();
    }
};

// The pay list shown, the clerk in another program or another window of this one, another
// workstation renames Παππά so that she comes first. The click that brings the list back acts on
// the list the clerk saw: a click on the row that showed Παππά chooses her, both presses of a
// double click alike, a click on the scroll bar leaves the list scrolled where it took it. The
// list is read again after the click, the chosen employee still chosen.
TEST_P(ClickBack, ActsOnWhatTheClerkSawDesktop)
{
    const ClickBackCase &c = GetParam();
    if (!fixtures::OnRealDesktop())
        GTEST_SKIP() << "another program and the window manager's activation need a desktop";
    Hand hand;
    hand.Before(*mdi);
    QWidget *loans = OpenFromMenu("mnuPay_0", "frmTeachersLoans");
    auto *pay =
        qobject_cast<paywindow::frmTeachersPay *>(OpenFromMenu("mnuPay_2", "frmTeachersPay"));
    ASSERT_NE(pay, nullptr);
    mdi->MdiArea()->tileSubWindows();
    QApplication::processEvents();
    hand.Press(pay, "cmdContinueSelect");
    auto *list = Find<QTableView>(pay, QStringLiteral("tdbg"));
    hand.PressRow(list, kGeorgiou);
    ASSERT_EQ(pay->Panel().MasterId(), masters[kGeorgiou]);
    QScrollBar *bar = list->verticalScrollBar();
    if (c.onScrollBar) {
        ShowTwoRows(pay, list);
        ASSERT_GE(bar->maximum(), 2) << "the chosen row scrolled out of sight by a page";
    }

    std::optional<fixtures::OtherProgram> other;
    if (c.fromAnotherProgram) {
        other.emplace();
        ASSERT_TRUE(other->Activate());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mdi->isActiveWindow(); }));
    } else {
        hand.PressTitle(loans);
        ASSERT_EQ(mdi->ActiveChild(), loans);
    }
    {
        db::Database elsewhere = db::Database::Open(data.databasePath());
        elsewhere.Execute(QStringLiteral("UPDATE TeachersMaster SET SurName = ? WHERE ID = ?"),
                          {QStringLiteral("Αγγέλου"), qlonglong(masters[kPappa])});
    }
    ASSERT_EQ(Surname(list, kPappa), QString::fromUtf8(kSurnames[kPappa]));

    const Person chosen = c.onScrollBar ? kGeorgiou : kPappa;
    const int scrolled = std::min(bar->maximum(), bar->value() + bar->pageStep());
    if (c.onScrollBar)
        hand.Press(bar, PageDownPoint(bar));
    else if (c.twice)
        ASSERT_TRUE(hand.Input().DoubleClick(
            list->viewport(), list->visualRect(list->model()->index(kPappa, 1)).center()));
    else
        hand.PressRow(list, kPappa);
    EXPECT_EQ(pay->Panel().MasterId(), masters[chosen]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Surname(list, 0) == QStringLiteral("Αγγέλου"); }))
        << "the list read again after the click";
    EXPECT_EQ(pay->Panel().MasterId(), masters[chosen]);
    if (c.onScrollBar) {
        EXPECT_EQ(bar->value(), scrolled);
    }
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_click_back_") +
                                             QString::fromLatin1(c.name)));
    hand.Press(pay, "cmdContinue");
    const QString shown = Find<QLabel>(pay, QStringLiteral("lbGeneral"))->text();
    EXPECT_TRUE(shown.startsWith(chosen == kPappa ? QStringLiteral("Αγγέλου")
                                                  : QString::fromUtf8(kSurnames[chosen])))
        << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickBack,
    ::testing::Values(ClickBackCase{"FromAnotherProgramOnARow", true, false},
                      ClickBackCase{"FromAnotherProgramOnTheScrollBar", true, true},
                      ClickBackCase{"FromAnotherWindowOnARow", false, false},
                      ClickBackCase{"FromAnotherWindowOnTheScrollBar", false, true},
                      ClickBackCase{"FromAnotherProgramTwiceOnARow", true, false, true},
                      ClickBackCase{"FromAnotherWindowTwiceOnARow", false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A clerk's round after moving the date into the month paid: a pay, a day's hours, another pay,
// a loan, a third pay, each by clicks on the windows as they stand; every row names the person
// chosen for it and the working period.
TEST_F(ChosenRecordTest, ARoundOfPaysHoursAndLoansAfterTheDateMovedDesktop)
{
    Hand hand;
    hand.Before(*mdi);
    SetPeriod(12, QDate(2024, 11, 30));
    mdi->FillStatusBar();
    QWidget *hours = OpenFromMenu("mnuPay_1", "frmTeachersHours");
    QWidget *loans = OpenFromMenu("mnuPay_0", "frmTeachersLoans");
    auto *pay =
        qobject_cast<paywindow::frmTeachersPay *>(OpenFromMenu("mnuPay_2", "frmTeachersPay"));
    ASSERT_NE(pay, nullptr);
    mdi->MdiArea()->tileSubWindows();
    QApplication::processEvents();
    // The lists shown first, then the date moved into the month paid.
    for (QWidget *window : {hours, loans, static_cast<QWidget *>(pay)})
        hand.Press(window, "cmdContinueSelect");
    ASSERT_NO_FATAL_FAILURE(hand.ChangeDate(*mdi, QDate(2024, 12, 10)));

    const auto payOf = [&](int row) {
        hand.PressRow(Find<QTableView>(pay, QStringLiteral("tdbg")), row);
        hand.Press(pay, "cmdContinue");
        hand.Press(pay, "cmdCompute");
        ASSERT_EQ(pay->Mode(), paywindow::kListMode) << answers.Transcript().toStdString();
    };
    payOf(kGeorgiou);

    hand.PressTitle(hours);
    hand.PressRow(Find<QTableView>(hours, QStringLiteral("tdbg")), 0);
    hand.Press(hours, "cmdSelect");
    hand.Press(hours, "cmdCompute");
    shell::ArrayGridModel &days =
        qobject_cast<payinputs::frmTeachersHours *>(hours)->DayGrid().Model();
    ASSERT_TRUE(days.setData(days.index(1, pay::line::HoursOf(0)), QStringLiteral("3")));
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_round_hours_of_december")));
    hand.Press(hours, "cmdSave");

    payOf(kNikolaou);

    hand.PressTitle(loans);
    hand.PressRow(Find<QTableView>(loans, QStringLiteral("tdbg")), kPappa);
    hand.Press(loans, "cmdSelect");
    shell::ArrayGridModel &ledger =
        qobject_cast<payinputs::frmTeachersLoans *>(loans)->Ledger().Model();
    ASSERT_TRUE(ledger.setData(ledger.index(0, payinputs::loan::In), QStringLiteral("150")));
    hand.Press(loans, "cmdSave");

    payOf(kPappa);
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_round_three_pays")));

    for (const Person person : {kGeorgiou, kNikolaou, kPappa})
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE "
                                             "PayMasterId = ? AND PayTeacherRelationId = ? AND "
                                             "PayTermId = 12 AND PayYear = 2024 AND "
                                             "PayMonth = 12"),
                              {qlonglong(masters[person]), qlonglong(contracts[person])})
                      .toInt(),
                  1)
            << kSurnames[person] << "\n"
            << answers.Transcript().toStdString();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay")).toInt(), 3);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours WHERE "
                                         "TeacherRelationId = ? AND PayTermId = 12 AND "
                                         "PayYear = 2024 AND PayMonth = 12"),
                          {qlonglong(contracts[kStamatiou])})
                  .toInt(),
              10)
        << "the 1st to the 10th of December";
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayHours0 FROM TeachersPayHours WHERE "
                                         "TeacherRelationId = ? AND PayDate = '2024-12-02'"),
                          {qlonglong(contracts[kStamatiou])})
                  .toDouble(),
              3);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans INNER JOIN "
                                         "TeachersCompanies ON TeachersCompaniesId = "
                                         "LoanTeachersCompaniesId WHERE "
                                         "TeachersCompaniesMasterId = ? AND LoanInAmnt = 150"),
                          {qlonglong(masters[kPappa])})
                  .toInt(),
              1);
}

// --- The toolbar after a close -------------------------------------------------------------

// The main window comes back (a box closed, another program left): Qt tells every child window.
void MainWindowBack(shell::frmMdi &mdi)
{
    for (QWidget *window : mdi.ChildWindows()) {
        QEvent back(QEvent::WindowActivate);
        QApplication::sendEvent(window, &back);
    }
    QApplication::processEvents();
}

// The pay window closed in its edit while the calculator is open: nothing holds any more, and
// the change buttons are back beside the calendar and the calculator.
TEST_F(ChosenRecordTest, ThePayClosedInItsEditGivesBackTheChangeButtons)
{
    auto *pay =
        qobject_cast<paywindow::frmTeachersPay *>(OpenFromMenu("mnuPay_2", "frmTeachersPay"));
    Click(pay, "cmdContinueSelect");
    ASSERT_TRUE(pay->Panel().List().FindByKey(QStringLiteral("ID"), masters[kNikolaou]));
    Click(pay, "cmdContinue");
    ASSERT_TRUE(shell::EditHolds(*mdi));
    mdi->Button(shell::kCalcButton)->trigger();
    QApplication::processEvents();
    ASSERT_NE(mdi->ChildWindow(QStringLiteral("frmCalculator")), nullptr);
    answers.Answer(shell::Answer::Yes);
    qobject_cast<QMdiSubWindow *>(pay->parentWidget())->close();
    CloseDeleted();
    ASSERT_EQ(mdi->ChildWindow(QStringLiteral("frmTeachersPay")), nullptr);
    MainWindowBack(*mdi);

    EXPECT_FALSE(shell::EditHolds(*mdi));
    EXPECT_EQ(ShownButtons(*mdi), QStringLiteral("...4567890"));
}

// A card's edit with the pay list open beside it: the calendar opened by its key and closed with
// Esc, then the main window back: nothing of the toolbar shows that the edit hides.
TEST_F(ChosenRecordTest, ACardsEditKeepsItsToolbarAfterTheCalendar)
{
    // The calendar's key is the main window's: on a desktop it acts once the window is active.
    Hand hand;
    hand.Before(*mdi);
    auto *pay =
        qobject_cast<paywindow::frmTeachersPay *>(OpenFromMenu("mnuPay_2", "frmTeachersPay"));
    Click(pay, "cmdContinueSelect");
    QWidget *teachers = OpenFromMenu("mnuTeachers_0", "frmTeachers");
    Click(teachers, "cmdContinueSelect");
    Click(teachers, "cmdNew");
    ASSERT_TRUE(shell::EditHolds(*mdi));
    const QString editing = ShownButtons(*mdi);
    EXPECT_EQ(editing, QStringLiteral(".........."));

    QTest::keyClick(teachers, Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    QWidget *calendar = mdi->ChildWindow(QStringLiteral("frmCalendar"));
    ASSERT_NE(calendar, nullptr);
    QTest::keyClick(calendar, Qt::Key_Escape);
    CloseDeleted();
    ASSERT_EQ(mdi->ChildWindow(QStringLiteral("frmCalendar")), nullptr);
    MainWindowBack(*mdi);
    // Made active beneath the edit, the pay list shows nothing of its own toolbar either.
    mdi->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pay->parentWidget()));
    QApplication::processEvents();

    EXPECT_TRUE(shell::EditHolds(*mdi));
    EXPECT_EQ(ShownButtons(*mdi), editing);
}

} // namespace
