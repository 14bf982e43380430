/*
 * Builds the pay window's two assistant dialogs and the pure helpers they compute with. Both
 * dialogs share the builders in the anonymous namespace: a bold step group box whose children are
 * then reset to a plain font, fixed-width date and amount inputs, and a tool-window frame. frmANAD
 * sums stored hours over a period through RetroHours and multiplies them by a typed wage
 * difference. After accept, its caller reads the period and the amount through the getters. frmAST
 * checks a sickness period, clips it to the working month with ClipSickPeriod, and writes the
 * answers into the PayState it holds by reference.
 */
#include "pay/window/pay_assistants.h"

#include "common/money.h"
#include "platform/db/database.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/twips.h"
#include "shell/messages/message_service.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace paywindow {

namespace {

// Both dialogs show this text when their period check fails; the two titles serve as window
// captions and as message titles.
const QString kWrongDates = QStringLiteral("Λανθασμένες Ημ/νίες. Παρακαλώ διορθώστε");
const QString kRetroTitle = QStringLiteral("Υπολογισμός Αναδρομικών");
const QString kSickTitle = QStringLiteral("Υπολογισμός Αποδοχών Ασθενείας");

// Sets the Qt object name and returns the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename T> T *AssistantNamed(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// wrap defaults to false so that field captions stay on one line; only the longer step
// instructions pass true.
QLabel *AssistantLabel(QWidget *parent, const QString &name, const QString &text, bool wrap = false)
{
    auto *label = AssistantNamed(new QLabel(text, parent), name);
    label->setWordWrap(wrap);
    return label;
}

// Qt propagates the bold font set here to children created inside the box later, which is why each
// step builder ends with PlainStepFont.
QGroupBox *StepFrame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *frame = AssistantNamed(new QGroupBox(caption, parent), name);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    return frame;
}

// The captions of a step are bold; what they hold is not.
void PlainStepFont(QWidget *frame)
{
    // Only children that exist at the call are reset, so this must run after the frame is fully
    // populated; a widget added later still inherits the bold caption font.
    QFont plain = frame->font();
    plain.setBold(false);
    for (QWidget *child : frame->findChildren<QWidget *>())
        child->setFont(plain);
}

shell::NumberInput *AmountInput(QWidget *parent, const QString &name)
{
    // The display and edit formats both use two decimals with thousands grouping; the value starts
    // at 0, so an untouched input reads as 0.
    auto *input = AssistantNamed(new shell::NumberInput(parent), name);
    input->SetDisplayFormat(QStringLiteral("#,###,##0.00"));
    input->SetFormat(QStringLiteral("#,###,##0.00"));
    input->setAlignment(Qt::AlignRight);
    input->setFixedWidth(shell::Px(1400));
    input->SetValue(0);
    return input;
}

shell::DateBox *DateInput(const shell::WorkingContext &context, QWidget *parent,
                          const QString &name)
{
    auto *input = AssistantNamed(new shell::DateBox(context, parent), name);
    input->setFixedWidth(shell::Px(1400));
    return input;
}

// A tool window with only a title and a close button; the close button ends in reject(), which
// frmAST overrides.
void AssistantWindow(QDialog &dialog, const QString &name, const QString &caption)
{
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setMinimumWidth(shell::Px(5250));
}

// Both date inputs of step 1, side by side.
QGroupBox *PeriodStepFrame(const shell::WorkingContext &context, QWidget *parent,
                           const QString &text, shell::DateBox *&from, shell::DateBox *&to)
{
    // The two created date boxes are written back through the reference parameters, so the
    // caller's members are set before the function returns.
    QGroupBox *frame = StepFrame(parent, QStringLiteral("Frame1"), QStringLiteral("1ο ΒΗΜΑ..."));
    from = DateInput(context, frame, QStringLiteral("mhFromDate"));
    to = DateInput(context, frame, QStringLiteral("mhToDate"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(
        AssistantLabel(frame, QStringLiteral("Label1_3"), QStringLiteral("Ημ/νία Από:")));
    dates->addWidget(from);
    dates->addSpacing(12);
    dates->addWidget(AssistantLabel(frame, QStringLiteral("Label1_4"), QStringLiteral("Έως")));
    dates->addWidget(to);
    dates->addStretch();
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(AssistantLabel(frame, QStringLiteral("Label1_0"), text, true));
    layout->addLayout(dates);
    PlainStepFont(frame);
    return frame;
}

// A step of an instruction and one labelled input below it.
QGroupBox *InputStepFrame(QWidget *parent, const QString &frameName, const QString &caption,
                          const QString &labelName, const QString &text,
                          const QString &inputLabelName, const QString &inputLabel, QWidget *input)
{
    QGroupBox *frame = StepFrame(parent, frameName, caption);
    // The input was created with the dialog as parent; reparenting moves its ownership to the
    // frame and puts it within reach of PlainStepFont.
    input->setParent(frame);
    auto *row = new QHBoxLayout;
    row->addWidget(AssistantLabel(frame, inputLabelName, inputLabel));
    row->addWidget(input);
    row->addStretch();
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(AssistantLabel(frame, labelName, text, true));
    layout->addLayout(row);
    PlainStepFont(frame);
    return frame;
}

double InputValue(const shell::NumberInput *input)
{
    // An empty input counts as 0, so the computations never see a missing value.
    return input->Value().value_or(0);
}

int RetroMonthIndex(const QDate &date)
{
    // Numbers months continuously across years, so a December and the next January are adjacent:
    // month 12 of year Y gives 12Y + 12, and month 1 of Y + 1 gives 12Y + 13. RetroHours builds
    // the same expression in SQL.
    return date.year() * 12 + date.month();
}

} // namespace

// --- Retroactive pay -------------------------------------------------------------------------

bool RetroPeriodValid(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    // Strictly before: equal dates or a missing date fail, whereas frmAST's check accepts a
    // one-day period.
    return from && to && *from < *to;
}

double RetroHours(db::Database &database, std::int64_t masterId, std::int64_t companyId,
                  const QDate &from, const QDate &to)
{
    // Only whole months are compared, so the days of both dates are ignored: the 20th of one month
    // to the 5th of the next counts both months in full. SQLite's TOTAL gives 0.0 when no row
    // matches.
    return database
        .Scalar(QStringLiteral(
                    "SELECT TOTAL(TeachersPay.PayHours) FROM TeachersPay INNER JOIN "
                    "TeachersRelations ON TeachersPay.PayTeacherRelationId = TeachersRelations.Id "
                    "WHERE TeachersPay.PayMasterId = ? AND TeachersRelations.CompanyId = ? "
                    "AND TeachersPay.PaySchools_ID = 0 "
                    "AND TeachersPay.PayYear * 12 + TeachersPay.PayMonth BETWEEN ? AND ?"),
                {db::Value(qlonglong(masterId)), db::Value(qlonglong(companyId)),
                 RetroMonthIndex(from), RetroMonthIndex(to)})
        .toDouble();
}

// Builds three steps, a button row and a hidden result block; the hours are filled when a date box
// loses focus, and the amount when "Υπολογισμός >>" is pressed.
frmANAD::frmANAD(shell::WorkingContext &context, shell::MessageService &messages,
                 std::int64_t masterId, QWidget *parent)
    : QDialog(parent), context_(context), messages_(messages), masterId_(masterId)
{
    AssistantWindow(*this, QStringLiteral("frmANAD"), kRetroTitle);
    QGroupBox *step1 = PeriodStepFrame(
        context_, this,
        QStringLiteral("Παρακαλώ συμπληρώστε τις Ημ/νίες \"Από-Έως\" που αφορούν τα "
                       "Αναδρομικά. Από αυτές, θα υπολογιστούν οι ώρες εργασίας που είχε ο "
                       "εργαζόμενος σε αυτό το διάστημα."),
        mhFromDate, mhToDate);
    mhAmnt = AmountInput(this, QStringLiteral("mhAmnt"));
    QGroupBox *step2 = InputStepFrame(
        this, QStringLiteral("Frame2"), QStringLiteral("2ο ΒΗΜΑ..."), QStringLiteral("Label1_1"),
        QStringLiteral("Παρακαλώ συμπληρώστε την διαφορά του ποσού του ωρομισθίου που έχει "
                       "προκύψει μετά την αύξηση. π.χ. αν πρίν το ωρομίσθιο ήταν 9.00 ευρώ και "
                       "τώρα είναι 9.75 ευρώ, τότε θα πρέπει να συμπληρώσετε το ποσό των 0.75 "
                       "ευρώ."),
        QStringLiteral("Label1_5"), QStringLiteral("Διαφορά ποσού ωρομισθίου"), mhAmnt);
    mhHours = AmountInput(this, QStringLiteral("mhHours"));
    QGroupBox *step3 = InputStepFrame(
        this, QStringLiteral("Frame3"), QStringLiteral("3ο ΒΗΜΑ..."), QStringLiteral("Label1_2"),
        QStringLiteral("Οι Ώρες Εργασίας που έχουν συμπληρωθεί παρακάτω, έχουν υπολογιστεί "
                       "αυτόματα απο τις ημ/νίες που εισάγατε παραπάνω. Μπορείτε να τις "
                       "τροποποιήσετε αν θέλετε."),
        QStringLiteral("Label1_6"), QStringLiteral("Ώρες Εργασίας"), mhHours);

    // Index 0 closes and index 1 computes; cmdAction_Click receives the same index.
    cmdAction[0] = AssistantNamed(new QPushButton(QStringLiteral("Κλείσιμο"), this),
                                  QStringLiteral("cmdAction_0"));
    cmdAction[1] = AssistantNamed(new QPushButton(QStringLiteral("Υπολογισμός >>"), this),
                                  QStringLiteral("cmdAction_1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAction[0]);
    buttons->addWidget(cmdAction[1]);

    // The result block stays hidden until the first computation; "Κλείσιμο" before then always
    // rejects, because the amount is still 0.
    result_ = AssistantNamed(new QWidget(this), QStringLiteral("fraResult"));
    QFrame *lines[2] = {};
    for (int n = 0; n < 2; ++n) {
        lines[n] = AssistantNamed(new QFrame(result_), QStringLiteral("Line%1").arg(n + 1));
        lines[n]->setFrameShape(QFrame::HLine);
        lines[n]->setFrameShadow(QFrame::Plain);
        lines[n]->setStyleSheet(QStringLiteral("color: #808080"));
    }
    QLabel *heading =
        AssistantLabel(result_, QStringLiteral("Label1_9"), QStringLiteral("Αποτέλεσμα:"));
    QFont large = heading->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.4);
    heading->setFont(large);
    mhANADAmnt = AmountInput(result_, QStringLiteral("mhANADAmnt"));
    // Read-only: only ComputeRetroAmount sets this amount.
    mhANADAmnt->setReadOnly(true);
    QLabel *note =
        AssistantLabel(result_, QStringLiteral("Label1_8"),
                       QStringLiteral("Σημειώστε το ποσό που υπολογίστηκε παραπάνω, και εισάγετε "
                                      "το στη γραμμή \"Αμοιβή\" της Ανάλυσης Μισθού."),
                       true);
    note->setStyleSheet(QStringLiteral("background-color: #FFFFC0; padding: 4px"));
    auto *amount = new QHBoxLayout;
    amount->addWidget(
        AssistantLabel(result_, QStringLiteral("Label1_7"), QStringLiteral("Ποσό Αναδρομικών")));
    amount->addWidget(mhANADAmnt);
    amount->addStretch();
    auto *resultLayout = new QVBoxLayout(result_);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->setSpacing(4);
    resultLayout->addWidget(lines[0]);
    resultLayout->addWidget(lines[1]);
    resultLayout->addWidget(heading);
    resultLayout->addLayout(amount);
    resultLayout->addWidget(note);
    result_->hide();

    auto *layout = new QVBoxLayout(this);
    // With a fixed-size constraint, the dialog grows to fit when result_ is shown instead of
    // squeezing the steps.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget *step : {static_cast<QWidget *>(step1), static_cast<QWidget *>(step2),
                          static_cast<QWidget *>(step3)})
        layout->addWidget(step);
    layout->addLayout(buttons);
    layout->addWidget(result_);
    shell::SetLocaleFormats(*this, context_);

    // Leaving either date box sums the hours again and overwrites any hours the clerk typed in
    // step 3; an incomplete or invalid period leaves the hours as they are.
    for (shell::DateBox *date : {mhFromDate, mhToDate})
        connect(date, &shell::DateBox::focusLeft, this, [this] {
            if (IsRetroPeriodValid())
                SumRetroHours();
        });
    connect(cmdAction[0], &QPushButton::clicked, this, [this] { cmdAction_Click(0); });
    connect(cmdAction[1], &QPushButton::clicked, this, [this] { cmdAction_Click(1); });
}

QDate frmANAD::FromDate() const
{
    // A missing date comes back as a null QDate.
    return mhFromDate->Date().value_or(QDate());
}

QDate frmANAD::ToDate() const
{
    return mhToDate->Date().value_or(QDate());
}

double frmANAD::Amount() const
{
    // The computed result, which is 0 until the first computation.
    return InputValue(mhANADAmnt);
}

bool frmANAD::IsRetroPeriodValid() const
{
    return RetroPeriodValid(mhFromDate->Date(), mhToDate->Date());
}

void frmANAD::SumRetroHours()
{
    // The company comes from the working context, not from the dialog's arguments.
    mhHours->SetValue(RetroHours(context_.AppDatabase, masterId_, context_.CurrentCompanyId,
                                 FromDate(), ToDate()));
}

void frmANAD::ComputeRetroAmount()
{
    // Hours times wage difference: 120 hours with a difference of 0.75 give 90.00.
    mhANADAmnt->SetValue(
        ComputeDouble(InputValue(mhHours), QStringLiteral("*"), InputValue(mhAmnt)));
}

void frmANAD::cmdAction_Click(int index)
{
    // Index 1 checks, computes and shows the result but keeps the dialog open; after the first
    // computation the button loses its ">>".
    if (index == 1) {
        if (!IsRetroPeriodValid()) {
            messages_.Plain(kRetroTitle, kWrongDates);
            mhFromDate->setFocus();
            return;
        }
        ComputeRetroAmount();
        result_->show();
        cmdAction[1]->setText(QStringLiteral("Υπολογισμός"));
        return;
    }
    // Only a positive result hands the period back.
    if (Amount() > 0)
        accept();
    else
        QDialog::reject();
}

// --- Sick-leave pay --------------------------------------------------------------------------

SickPeriod ClipSickPeriod(const QDate &from, const QDate &to, const QDate &workDate)
{
    // daysInMonth makes the month end on its real last day, whether the month has 28, 29, 30 or 31
    // days.
    const QDate monthStart(workDate.year(), workDate.month(), 1);
    const QDate monthEnd(workDate.year(), workDate.month(), workDate.daysInMonth());
    const auto inMonth = [&](const QDate &date) {
        return date.year() == workDate.year() && date.month() == workDate.month();
    };
    SickPeriod period;
    // Example: a sickness that starts the month before and ends on the 10th gives from = the 1st,
    // an invalid absentFrom, and to = absentTo = the 10th.
    period.from = inMonth(from) ? from : monthStart;
    period.absentFrom = inMonth(from) ? from : QDate();
    period.to = inMonth(to) ? to : monthEnd;
    period.absentTo = inMonth(to) ? to : QDate();
    // A sickness over the whole month is the whole month, not nothing.
    if (from < monthStart && to > monthEnd) {
        // This applies only when the sickness lies strictly outside the month at both ends; a
        // period that ends exactly on the last day already gets absentTo through inMonth.
        period.absentFrom = monthStart;
        period.absentTo = monthEnd;
    }
    return period;
}

// The layout of step 3 depends on PayWayOfRelation and PayExistTimetable, which are read once
// here.
frmAST::frmAST(const shell::WorkingContext &context, shell::MessageService &messages,
               pay::PayState &state, QWidget *parent)
    : QDialog(parent), context_(context), messages_(messages), state_(state)
{
    AssistantWindow(*this, QStringLiteral("frmAST"), kSickTitle);
    QGroupBox *step1 = PeriodStepFrame(
        context_, this,
        QStringLiteral("Παρακαλώ συμπληρώστε τις Ημ/νίες \"Από - Έως\" για ολόκληρο το διάστημα "
                       "που απουσίασε ο Εργαζόμενος (ακόμα κι αν η απουσία του συνεχίζεται και σε "
                       "άλλο μήνα). "),
        mhFromDate, mhToDate);
    mhAmnt = AmountInput(this, QStringLiteral("mhAmnt"));
    QGroupBox *step2 = InputStepFrame(
        this, QStringLiteral("Frame2"), QStringLiteral("2ο ΒΗΜΑ..."), QStringLiteral("Label1_1"),
        QStringLiteral("Παρακαλώ συμπληρώστε το ποσό που εισέπραξε ο Εργαζόμενος από το ΙΚΑ για "
                       "τις ημέρες ασθενείας του. Το ποσό αυτό θα αφαιρεθεί από το πληρωτέο. Αν "
                       "δεν έχετε ακόμα αυτή τη πληροφορία αφήστε το πεδίο 0 (μηδέν). Μπορείτε να "
                       "το συμπληρώσετε αργότερα διορθώνοντας την Μισθοδοσία."),
        QStringLiteral("Label1_5"), QStringLiteral("Ποσό Είσπραξης απο το ΙΚΑ"), mhAmnt);

    // Step 3 is built by hand because it holds two inputs, and its instruction text is set only
    // after the pay way is known.
    Frame3 = StepFrame(this, QStringLiteral("Frame3"), QStringLiteral("3ο ΒΗΜΑ..."));
    lb2ndFrame = AssistantLabel(Frame3, QStringLiteral("lb2ndFrame"), QString(), true);
    mhDays = AmountInput(Frame3, QStringLiteral("mhDays"));
    lbHours = AssistantLabel(Frame3, QStringLiteral("lbHours"),
                             QStringLiteral("Πραγματικές Ώρες Απουσίας"));
    mhHours = AmountInput(Frame3, QStringLiteral("mhHours"));
    auto *inputs = new QGridLayout;
    inputs->addWidget(AssistantLabel(Frame3, QStringLiteral("Label1_7"),
                                     QStringLiteral("Πραγματικές Ημέρες Απουσίας")),
                      0, 0);
    inputs->addWidget(mhDays, 0, 1);
    inputs->addWidget(lbHours, 1, 0);
    inputs->addWidget(mhHours, 1, 1);
    inputs->setColumnStretch(2, 1);
    auto *step3 = new QVBoxLayout(Frame3);
    step3->addWidget(lb2ndFrame);
    step3->addLayout(inputs);
    PlainStepFont(Frame3);

    cmdAction[1] = AssistantNamed(new QPushButton(QStringLiteral("Υπολογισμός"), this),
                                  QStringLiteral("cmdAction_1"));
    cmdAction[0] = AssistantNamed(new QPushButton(QStringLiteral("Ακύρωση"), this),
                                  QStringLiteral("cmdAction_0"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAction[1]);
    buttons->addWidget(cmdAction[0]);

    // Way 1 with a timetable hides step 3; way 1 without one asks for days and hours; any other
    // way asks for days only and hides the hours row.
    const int way = state_.PayWayOfRelation;
    const QString attention =
        QStringLiteral(" που είχε ο Εργαζόμενος για το παραπάνω διάστημα. Προσοχή! Οι ");
    const QString onlyThisMonth =
        QStringLiteral(" που θα συμπληρώσετε πρέπει να αφορούν μόνο τον τρέχοντα μήνα. Όχι "
                       "προγενέστερο ή μεταγενέστερο (Σε περίπτωση που η ασθένεια συνεχιζόταν και "
                       "σε άλλο μήνα).");
    if (way == 1 && state_.PayExistTimetable) {
        // The days and hours come from the timetable.
        Frame3->hide();
    } else if (way == 1) {
        lb2ndFrame->setText(QStringLiteral("Παρακαλώ συμπληρώστε τις πραγματικές Ημέρες/Ώρες "
                                           "απουσίας") +
                            attention + QStringLiteral("Ημέρες/Ώρες") + onlyThisMonth);
    } else {
        lb2ndFrame->setText(QStringLiteral("Παρακαλώ συμπληρώστε τις πραγματικές Ημέρες "
                                           "απουσίας") +
                            attention + QStringLiteral("Ημέρες") + onlyThisMonth);
        lbHours->hide();
        mhHours->hide();
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(step1);
    layout->addWidget(step2);
    layout->addWidget(Frame3);
    layout->addStretch();
    layout->addLayout(buttons);
    shell::SetLocaleFormats(*this, context_);

    connect(cmdAction[0], &QPushButton::clicked, this, [this] { cmdAction_Click(0); });
    connect(cmdAction[1], &QPushButton::clicked, this, [this] { cmdAction_Click(1); });
}

bool frmAST::IsSickPeriodValid() const
{
    const std::optional<QDate> from = mhFromDate->Date();
    const std::optional<QDate> to = mhToDate->Date();
    // Inclusive: a one-day sickness with equal dates passes.
    return from && to && *from <= *to;
}

void frmAST::StoreSickLeaveInputs()
{
    // Both dates are dereferenced unchecked, so the caller must have passed IsSickPeriodValid
    // first, as cmdAction_Click does.
    const SickPeriod period =
        ClipSickPeriod(*mhFromDate->Date(), *mhToDate->Date(), context_.WorkDate);
    // The date boxes are rewritten with the clipped period, so they show what was stored.
    mhFromDate->SetDate(period.from);
    mhToDate->SetDate(period.to);
    state_.PaySuspendFrom = period.absentFrom;
    state_.PaySuspendTo = period.absentTo;
    state_.PaySickAmnt = InputValue(mhAmnt);
    // Ways 0 and 2 store the days as PayIkaDays; way 1 stores either the clipped period as the
    // relation's dates (with a timetable) or the typed hours and days; any other way stores only
    // the amount and the absence dates.
    switch (state_.PayWayOfRelation) {
    case 0:
    case 2:
        state_.PayIkaDays = InputValue(mhDays);
        break;
    case 1:
        if (state_.PayExistTimetable) {
            state_.PayRelationStartDate = period.from;
            state_.PayRelationEndDate = period.to;
        } else {
            state_.PaySickHours = InputValue(mhHours);
            state_.PaySickDays = InputValue(mhDays);
        }
        break;
    default:
        break;
    }
}

void frmAST::cmdAction_Click(int index)
{
    // These are cleared first, so cancelling or an invalid period leaves no absence dates;
    // StoreSickLeaveInputs sets them again on the valid path.
    state_.PaySuspendFrom = QDate();
    state_.PaySuspendTo = QDate();
    if (index == 0) {
        // A qualified base call: reject() is overridden to come back here, so an unqualified call
        // would recurse.
        QDialog::reject();
        return;
    }
    // With invalid dates the dialog stays open, with focus on the start date.
    if (!IsSickPeriodValid()) {
        messages_.Plain(kSickTitle, kWrongDates);
        mhFromDate->setFocus();
        return;
    }
    StoreSickLeaveInputs();
    accept();
}

void frmAST::reject()
{
    // The close box and Esc cancel like "Ακύρωση": nothing of an earlier answer is applied.
    cmdAction_Click(0);
}

} // namespace paywindow
