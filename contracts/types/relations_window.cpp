/*
 * Builds and drives an MDI window that lists contract types and shows, for the chosen type, a card
 * of three tabs: general data with deduction ceilings and their history, deduction rules, and pay
 * rules with a formula box. The constructor creates the record lists and array models, builds each
 * tab, wires the handlers, and then `Load` fills the list. The first activation positions the list
 * and picks between card view and table view. Every repositioning first reads all that the view
 * needs into a Read structure and only then shows it, so a failed read leaves the card as it was
 * and sends the list back to the shown row. Buttons follow the user's rights and whether the card
 * shows the list's current row, which is tracked through `CurrentRelationId`, `payOutShown_` and
 * `payInShown_`, while one event filter on every child routes hover, focus and click help into the
 * command panel's two info lines.
 */
#include "contracts/types/relations_window.h"
#include "platform/locale/regional.h"

#include "contracts/types/history_grid_rules.h"
#include "contracts/types/relation_lists.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/relations_window_internal.h"
#include "contracts/types/rule_grids.h"
#include "contracts/types/tab_lines.h"
#include "contracts/types/type_values.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/command_button.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/shortcut_keys.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace contracts {

namespace {

using internal::Indexed;

using internal::Colour;
using internal::kDeleteLetter;
using internal::kEditLetter;
using internal::kNewLetter;
using internal::kWindowName;

// Main-window menu entry that `Load` disables while this window is open and `closeEvent` enables
// again.
const QString kFileEntry = QStringLiteral("mnuFile_7");
// Dynamic property name under which `BuildHelpTexts` stores each control's help text;
// `ShowHelpText`, `RouteHelp` and `eventFilter` read it back from the same name.
const char *const kHelpText = "HelpText";
// Property that `NewGrid` sets on each grid. `CaptionOf` prefers it over any widget text, and
// `Captioned` reads it to fill the caption bar.
const char *const kCaptionProperty = "Caption";

// Every push button gets an object name, which the help routing uses to recognise the
// `cmdChangeTab` buttons. Auto-default is turned off.
QPushButton *NewButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The text defaults to empty for labels filled later, such as `lbGeneral`, `lbInfo` and
// `lbSelection`.
QLabel *NewLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A message line of a tab, wrapped: an instruction in blue, a warning or error in red.
QLabel *NewInfoLabel(QWidget *parent, const QString &name, bool instruction = false)
{
    QLabel *label = NewLabel(parent, name);
    label->setWordWrap(true);
    label->setStyleSheet(instruction ? QStringLiteral("color: #00308f;")
                                     : QStringLiteral("color: #b00000;"));
    return label;
}

// A message line under a tab's grids. It keeps room for two lines from the start, so that a
// message that wraps does not push up the grids where the clerk is typing.
QLabel *NewTabLine(QWidget *parent, const QString &name, bool instruction)
{
    QLabel *label = NewInfoLabel(parent, name, instruction);
    // A 1000-pixel-wide bounding box of "X\nX" in the label's own font gives the height of two
    // wrapped lines; the margin is then added for the top and the bottom.
    const QRect twoLines =
        label->fontMetrics().boundingRect(QRect(0, 0, 1000, 0), 0, QStringLiteral("X\nX"));
    label->setMinimumHeight(twoLines.height() + 2 * label->margin());
    return label;
}

QCheckBox *NewCheck(QWidget *parent, const QString &name, const QString &text)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

// The pictures that tick (even index) or clear (odd) every pay term of a rule.
QToolButton *NewPicture(QWidget *parent, int index)
{
    auto *picture = new QToolButton(parent);
    // The `pbValue` name prefix is what `eventFilter` checks to recognise these pictures when the
    // mouse enters them.
    picture->setObjectName(Indexed("pbValue", index));
    picture->setAutoRaise(true);
    // The icon follows the parity of the index. Indexes 0 and 2 get the apply icon and tick every
    // term, and 1 and 3 get the cancel icon and clear them, matching the tick-all and clear-all
    // help that `BuildHelpTexts` gives by the same parity.
    picture->setIcon(parent->style()->standardIcon(index % 2 == 0 ? QStyle::SP_DialogApplyButton
                                                                  : QStyle::SP_DialogCancelButton));
    return picture;
}

shell::NumberInput *NewNumber(QWidget *parent, const QString &name)
{
    // Number inputs are right-aligned and start at 0, the same value `ClearRelationCard` puts
    // back.
    auto *input = new shell::NumberInput(parent);
    input->setObjectName(name);
    input->setAlignment(Qt::AlignRight);
    input->SetValue(0);
    return input;
}

QTableView *NewGrid(QWidget *parent, const QString &name, const QString &caption)
{
    // The caption goes into a property rather than a widget, so `Captioned` can place it later.
    // Alternate row colours are off and the vertical header is hidden, leaving row backgrounds to
    // the model.
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setProperty(kCaptionProperty, caption);
    grid->setAlternatingRowColors(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setVisible(false);
    return grid;
}

// Column headers of two lines, for the history grids' long captions.
void TwoLineHeaders(QTableView *grid)
{
    // Word wrap lets a long caption break, and the minimum height makes room for two lines of
    // header font plus 8 pixels of padding.
    QHeaderView *header = grid->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setMinimumHeight(2 * header->fontMetrics().height() + 8);
}

// A check grid: the name takes the room, the tick column its own width.
void CheckGridColumns(QTableView *grid, int nameColumn, int tickColumn)
{
    grid->horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(tickColumn, QHeaderView::Fixed);
    // The tick column is fixed at 56 pixels while the name column stretches over the rest of the
    // width.
    grid->setColumnWidth(tickColumn, 56);
}

// A grid under its caption bar, as the grids of the card show their captions.
QWidget *Captioned(QTableView *grid)
{
    // The frame is created under the grid's current parent, and the grid is then moved into it.
    // Callers must therefore add the returned frame to their layout, not the grid, and
    // `FollowGrid` relies on the grid's parent being this frame.
    auto *frame = new QFrame(grid->parentWidget());
    frame->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A grid without a caption property gets an empty caption bar.
    auto *caption = new QLabel(grid->property(kCaptionProperty).toString(), frame);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("background: #3a5a8c; color: white; padding: 2px;"));
    layout->addWidget(caption);
    grid->setParent(frame);
    layout->addWidget(grid, 1);
    return frame;
}

// Keeps a grid's caption frame shown exactly while the grid is, so that hiding a grid hides its
// caption too.
class FollowGrid : public QObject {
public:
    using QObject::QObject;

protected:
    // Reacts only to the grid's own show and hide calls and copies the grid's explicit hidden
    // state onto the caption frame. It returns false so the grid still receives the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *grid = qobject_cast<QWidget *>(watched);
        if (grid &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            if (auto *frame = grid->parentWidget())
                frame->setVisible(!grid->isHidden());
        return false;
    }
};

// Lookup order: an explicit Caption property, then a button's text with its '&' mnemonic marks
// removed (so "&Save" gives "Save"), a label's text, a group box's title, and otherwise an empty
// string. A null control also gives an empty string.
QString CaptionOf(const QWidget *control)
{
    if (!control)
        return QString();
    const QVariant caption = control->property(kCaptionProperty);
    if (caption.isValid())
        return caption.toString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text().remove(QLatin1Char('&'));
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title();
    return QString();
}

// The current row's ID as an integer, or no value for an empty list, so callers can tell "no row"
// from an ID.
std::optional<std::int64_t> CurrentId(const shell::RecordList &list)
{
    if (list.IsEmpty())
        return std::nullopt;
    return list.Field(QStringLiteral("ID")).toInt();
}

} // namespace

// Order matters here. The models exist before the Build methods bind them to grids, the `TabLines`
// are made after their labels, buttons and grids exist, the event filters are installed after
// every child is built, and `Load` runs last.
frmRelations::frmRelations(shell::WorkingContext &context, shell::MessageService &messages,
                           shell::frmMdi &mdi, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(&mdi)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Συμβάσεις"));
    setWindowIcon(mdi.windowIcon());

    db::Database &database = context_.AppDatabase;
    // Three record lists on the application database, all parented to the window: the contract
    // types, and the deduction and pay rules of the shown type.
    dDsList = new shell::RecordList(database, this);
    payOutList = new shell::RecordList(database, this);
    payInList = new shell::RecordList(database, this);
    // Array models, built before the tabs: the ceilings history, the two rule-history editing
    // grids, the two term grids and the pay-to-deduction links.
    ceilings = NewCeilingsArray(this);
    payOutRows = NewPayOutHistoryArray(this);
    payInRows = NewPayInHistoryArray(this);
    payOutTerms = NewTermsArray(this);
    payInTerms = NewTermsArray(this);
    payInLinks = NewLinksArray(this);
    // Gives a tick grid a row colour computed from that row's tick cell on each query, so a row
    // changes colour as soon as it is ticked or cleared. Ticked rows get one colour and all other
    // rows the other.
    const auto tickColour = [](shell::ArrayGridModel *array, int tickCell) {
        array->SetRowColour([array, tickCell](int row) -> std::optional<QColor> {
            return shell::IsTicked(array->Cell(tickCell, row)) ? TickedRowColour()
                                                               : UntickedRowColour();
        });
    };
    tickColour(payOutTerms, kTermTick);
    tickColour(payInTerms, kTermTick);
    tickColour(payInLinks, kLinkTick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildList();
    BuildGeneralTab();
    BuildPayOutTab();
    BuildPayInTab();
    BuildCommandPanel();
    // The timer's timeout calls `Timer1_Timer`. The `blink` lambda hands `StartBlink` to each
    // `TabLines`, so a tab's message lines can start it.
    timer1 = new QTimer(this);
    timer1->setObjectName(QStringLiteral("Timer1"));
    connect(timer1, &QTimer::timeout, this, &frmRelations::Timer1_Timer);
    const auto blink = [this] { StartBlink(); };
    // One `TabLines` per tab: index 0 is the general tab, 1 the deductions tab and 2 the pay tab.
    // Each pairs the tab's instruction and warning lines with its save button and its editing
    // grid.
    tabLines_[0] = std::make_unique<TabLines>(lbInfoIKAAmnts[0], lbInfoIKAAmnts[1], cmdSaveIKA,
                                              tdbgRelationsPayIKAAmnts, blink);
    tabLines_[1] = std::make_unique<TabLines>(lbInfoPayOut[0], lbInfoPayOut[1], cmdSavePayOut,
                                              tdbgRelationsPayOut, blink);
    tabLines_[2] = std::make_unique<TabLines>(lbInfoPayIn[0], lbInfoPayIn[1], cmdSavePayIn,
                                              tdbgRelationsPayIn, blink);
    // The ceilings rules need the ceilings model and the general tab's lines, so they are created
    // only after both exist and then wired.
    ceilingsRules_ = std::make_unique<CeilingsGridRules>(*ceilings, *tabLines_[0]);
    ceilingsRules_->Wire();
    WireEditHandlers();
    WireRuleHandlers();
    // Top to bottom: the warning line, the list grid, the card and the command panel. The list
    // grid and the card share the stretch, and `FirstActivation` shows only one of them.
    layout->addWidget(lbGridInfo);
    layout->addWidget(tdbg, 1);
    layout->addWidget(ssNewEdit, 1);
    layout->addWidget(sspCommand);
    // Help texts are attached only once every control they name has been built.
    BuildHelpTexts();

    // Every grid except `tdbg` gets the caption-following filter. `tdbg` has no caption frame, and
    // its parent is the window itself.
    auto *followGrid = new FollowGrid(this);
    for (QTableView *grid : findChildren<QTableView *>())
        if (grid != tdbg)
            grid->installEventFilter(followGrid);
    // The window filters itself and each child that exists at this point, so `eventFilter` sees
    // their keys, mouse entries, focus changes and clicks.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // The initial size is set before `Load` fills the list.
    resize(1000, 680);
    Load();
}

frmRelations::~frmRelations() = default;

// --- Building ------------------------------------------------------------------------------

void frmRelations::BuildList()
{
    // Warning line over the table view, which `ShowPayOutTab` fills when the chosen type has no
    // deductions.
    lbGridInfo = NewInfoLabel(this, QStringLiteral("lbGridInfo"));
    tdbg = NewGrid(this, QStringLiteral("tdbg"), QString());
    // Two columns: the type's Id field and its description, read from the Relation field.
    dDsList->SetColumns({{QStringLiteral("ID"), QStringLiteral("Id")},
                         {QStringLiteral("Περιγραφή Σύμβασης"), QStringLiteral("Relation")}});
    shell::ShowRecordList(*tdbg, *dDsList);
    tdbg->horizontalHeader()->setStretchLastSection(true);
    // The ID column is 60 pixels wide and the description stretches to the window's edge.
    tdbg->setColumnWidth(0, 60);
    // Each move in the type list reloads the card through `ListRepositioned`.
    connect(dDsList, &shell::RecordList::repositioned, this, &frmRelations::ListRepositioned);
}

void frmRelations::BuildGeneralTab()
{
    // The tab widget is created here, so this method must run before the deduction and pay tab
    // builders that add pages to it.
    ssNewEdit = new QTabWidget(this);
    ssNewEdit->setObjectName(QStringLiteral("ssNewEdit"));
    auto *page = new QWidget(ssNewEdit);
    page->setObjectName(QStringLiteral("ssNewEdit_Tab0"));

    lbRelation = NewLabel(page, QStringLiteral("lbRelation"), QStringLiteral("Περιγραφή Σύμβασης"));
    tbRelation = new QLineEdit(page);
    tbRelation->setObjectName(QStringLiteral("tbRelation"));
    lbInfoGeneral = NewInfoLabel(page, QStringLiteral("lbInfoGeneral"));

    fcMaxAmntIKA = new QGroupBox(QStringLiteral("Τρέχοντα Ανώτατα Όρια Κρατήσεων"), page);
    fcMaxAmntIKA->setObjectName(QStringLiteral("fcMaxAmntIKA"));
    mhMaxAmntIKA = NewNumber(fcMaxAmntIKA, QStringLiteral("mhMaxAmntIKA"));
    mhMaxAmntIKANew = NewNumber(fcMaxAmntIKA, QStringLiteral("mhMaxAmntIKANew"));
    mhMaxDailyAmntIKA = NewNumber(fcMaxAmntIKA, QStringLiteral("mhMaxDailyAmntIKA"));
    mhMaxDailyAmntIKANew = NewNumber(fcMaxAmntIKA, QStringLiteral("mhMaxDailyAmntIKANew"));
    chkConstIKAAmnt = NewCheck(
        fcMaxAmntIKA, QStringLiteral("chkConstIKAAmnt"),
        QStringLiteral("Οι κρατήσεις να γίνονται βάσει του Τεκμαρτού Μισθού. --------------->"));
    lbConstIKAAmnt = NewLabel(fcMaxAmntIKA, QStringLiteral("lbConstIKAAmnt"),
                              QStringLiteral("Τεκμαρτός Μισθός"));
    mhConstIKAAmnt = NewNumber(fcMaxAmntIKA, QStringLiteral("mhConstIKAAmnt"));
    auto *ceilingsLayout = new QGridLayout(fcMaxAmntIKA);
    const QString headings[] = {QStringLiteral("Παλαιός Ασφαλ."), QStringLiteral("Νέος Ασφαλισμ.")};
    // Four headings alternate between the old-insured and new-insured captions. The column `1 + i
    // + i / 2` gives columns 1, 2, 4 and 5 for i = 0 to 3, leaving column 3 free for the
    // daily-wage label placed below.
    for (int i = 0; i < 4; ++i) {
        QLabel *heading = NewLabel(fcMaxAmntIKA, Indexed("Label1", i), headings[i % 2]);
        heading->setAlignment(Qt::AlignCenter);
        ceilingsLayout->addWidget(heading, 0, 1 + i + i / 2);
    }
    // Row 1 holds the monthly ceiling label with its old and new inputs, then the daily ceiling
    // label with its two inputs.
    ceilingsLayout->addWidget(NewLabel(fcMaxAmntIKA, QStringLiteral("lbMaxAmntIKA"),
                                       QStringLiteral("Μέγιστος Μισθός Κρατήσεων")),
                              1, 0);
    ceilingsLayout->addWidget(mhMaxAmntIKA, 1, 1);
    ceilingsLayout->addWidget(mhMaxAmntIKANew, 1, 2);
    ceilingsLayout->addWidget(NewLabel(fcMaxAmntIKA, QStringLiteral("lbMaxDailyAmntIKA"),
                                       QStringLiteral("Μέγιστο Ημερομίσθιο Κρατήσεων")),
                              1, 3);
    ceilingsLayout->addWidget(mhMaxDailyAmntIKA, 1, 4);
    ceilingsLayout->addWidget(mhMaxDailyAmntIKANew, 1, 5);
    // Row 2 holds the presumed-salary tick across three columns, followed by its label and amount
    // input.
    ceilingsLayout->addWidget(chkConstIKAAmnt, 2, 0, 1, 3);
    ceilingsLayout->addWidget(lbConstIKAAmnt, 2, 3);
    ceilingsLayout->addWidget(mhConstIKAAmnt, 2, 4);

    fcPayIKAAmnts = new QGroupBox(page);
    fcPayIKAAmnts->setObjectName(QStringLiteral("fcPayIKAAmnts"));
    lbPayIKAAmnts = NewLabel(fcPayIKAAmnts, QStringLiteral("lbPayIKAAmnts"),
                             QStringLiteral("Ιστορικό Ανώτατων Ορίων Κρατήσεων"));
    tdbgRelationsPayIKAAmnts = NewGrid(fcPayIKAAmnts, QStringLiteral("tdbgRelationsPayIKAAmnts"),
                                       QStringLiteral("Ιστορικό Ανώτατων όριων κρατήσεων"));
    // The history grid shows the ceilings model, and every column stretches to share the width.
    shell::ShowArrayGrid(*tdbgRelationsPayIKAAmnts, *ceilings);
    tdbgRelationsPayIKAAmnts->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TwoLineHeaders(tdbgRelationsPayIKAAmnts);
    auto *historyLayout = new QVBoxLayout(fcPayIKAAmnts);
    historyLayout->addWidget(lbPayIKAAmnts);
    historyLayout->addWidget(Captioned(tdbgRelationsPayIKAAmnts), 1);

    // Two message lines per tab. Index 0 is the blue instruction line and index 1 the red warning
    // line, as the instruction flag passed to `NewInfoLabel` chooses.
    for (int i = 0; i < 2; ++i)
        lbInfoIKAAmnts[i] = NewTabLine(page, Indexed("lbInfoIKAAmnts", i), i == 0);
    cmdEditIKA = NewButton(page, QStringLiteral("cmdEditIKA"),
                           QStringLiteral("Τροποποίηση Γενικών Στοιχείων"));
    cmdSaveIKA = NewButton(page, QStringLiteral("cmdSaveIKA"), QStringLiteral("Αποθήκευση"));
    cmdCancelIKA = NewButton(page, QStringLiteral("cmdCancelIKA"), QStringLiteral("Ακύρωση"));
    cmdChangeTab[0] =
        NewButton(page, Indexed("cmdChangeTab", 0), QStringLiteral("Επόμενη  Καρτέλα >"));

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(lbRelation);
    nameRow->addWidget(tbRelation, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEditIKA);
    buttons->addWidget(cmdSaveIKA);
    buttons->addWidget(cmdCancelIKA);
    buttons->addStretch(1);
    buttons->addWidget(cmdChangeTab[0]);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(nameRow);
    pageLayout->addWidget(lbInfoGeneral);
    pageLayout->addWidget(fcMaxAmntIKA);
    // The history group takes the stretch, so the message lines and buttons stay at the bottom of
    // the page.
    pageLayout->addWidget(fcPayIKAAmnts, 1);
    // Takes the room while the history is hidden (a new contract type).
    pageLayout->addStretch(0);
    pageLayout->addWidget(lbInfoIKAAmnts[0]);
    pageLayout->addWidget(lbInfoIKAAmnts[1]);
    pageLayout->addLayout(buttons);
    ssNewEdit->addTab(page, QStringLiteral("Γενικά Στοιχεία"));
}

void frmRelations::BuildPayOutTab()
{
    auto *page = new QWidget(ssNewEdit);
    page->setObjectName(QStringLiteral("ssNewEdit_Tab1"));
    // A bold heading that `ShowRelation` fills with the type's name. Its font is reused by the pay
    // tab's heading and formula description, so this tab must be built before the pay tab.
    lbGeneral[0] = NewLabel(page, Indexed("lbGeneral", 0));
    QFont heading = lbGeneral[0]->font();
    heading.setBold(true);
    lbGeneral[0]->setFont(heading);

    tdbgRelationsPayOutPreview =
        NewGrid(page, QStringLiteral("tdbgRelationsPayOutPreview"), QStringLiteral("Κρατήσεις"));
    using Kind = shell::GridColumn::Kind;
    // Amounts are shown with grouping and two decimals.
    const QString amount = QStringLiteral("#,###,##0.00");
    // Rates take their format from the regional settings.
    const QString rate = regional::kRateFormat.toString();
    // Each entry gives the header, the field name and, where needed, the kind and display format
    // of a column.
    payOutList->SetColumns({
        {QStringLiteral("ID"), QStringLiteral("ID"), Kind::Text, {}, true},
        {QStringLiteral("Περιγραφή"), QStringLiteral("Description")},
        {QStringLiteral("Α/Α Ταξινόμ."), QStringLiteral("OrderNo")},
        {QStringLiteral("Ποσοστό Εργοδότη"), QStringLiteral("MasterPRC"), Kind::Number, rate},
        {QStringLiteral("Ποσοστό Εργαζομ."), QStringLiteral("ClientPRC"), Kind::Number, rate},
        // An amount kept to the cent, or the ΕΛΙΓΕ rate kept to four decimals: each as kept.
        {QStringLiteral("Ποσό Εφάπαξ"), QStringLiteral("ClientAmnt"), Kind::Number,
         QStringLiteral("#,###,##0.00##")},
        {QStringLiteral("Έναρξη Ισχύος"), QStringLiteral("ValidFrom"), Kind::Date},
        {QStringLiteral("Λήξη Ισχύος"), QStringLiteral("ValidTo"), Kind::Date},
        {QStringLiteral("Πλασματικές Αποδοχές"), QStringLiteral("FictitiousSalaryAmount"),
         Kind::Number, amount},
        {QStringLiteral("ΚΑΔ"), QStringLiteral("RKAd")},
        {QStringLiteral("Κωδ. Ειδικότητας"), QStringLiteral("RSpecialityCode")},
        {QStringLiteral("Κ.Π.Κ."), QStringLiteral("RCoverPackCode")},
        {QStringLiteral("Γραμμή ΑΠΔ"), QStringLiteral("ExtraRowAPD")},
    });
    // The preview grid shows the deduction rule list, with columns sized to their contents.
    shell::ShowRecordList(*tdbgRelationsPayOutPreview, *payOutList);
    tdbgRelationsPayOutPreview->horizontalHeader()->setSectionResizeMode(
        QHeaderView::ResizeToContents);
    // Each move in the deduction list reloads the terms through `PayOutListRepositioned`.
    connect(payOutList, &shell::RecordList::repositioned, this,
            &frmRelations::PayOutListRepositioned);
    // Connected to `clicked` rather than `toggled`. `clicked` comes only from the user, so
    // `setChecked` in `ClearRelationCard`, or the undo in `ShowAllRulesClicked`, does not start
    // another reload.
    chkShowAllPayOuts =
        NewCheck(page, QStringLiteral("chkShowAllPayOuts"), QStringLiteral("Όλες οι Κρατήσεις"));
    connect(chkShowAllPayOuts, &QCheckBox::clicked, this,
            [this] { ShowAllRulesClicked(chkShowAllPayOuts); });

    // The history editing grid, which `Load` hides until an edit shows it.
    tdbgRelationsPayOut = NewGrid(page, QStringLiteral("tdbgRelationsPayOut"),
                                  QStringLiteral("Νέα Εγγραφή / Τροποποίηση Κρατήσεων"));
    shell::ShowArrayGrid(*tdbgRelationsPayOut, *payOutRows);
    TwoLineHeaders(tdbgRelationsPayOut);
    tdbgRelationsPayOutTerms = NewGrid(page, QStringLiteral("tdbgRelationsPayOutTerms"),
                                       QStringLiteral("Μισθολογικές Περίοδοι Κρατήσεων"));
    shell::ShowArrayGrid(*tdbgRelationsPayOutTerms, *payOutTerms);
    // The terms grid: the term name stretches and the tick column keeps a fixed width.
    CheckGridColumns(tdbgRelationsPayOutTerms, kTermName, kTermTick);
    lbTermsPayOut = NewLabel(page, QStringLiteral("lbTermsPayOut"),
                             QStringLiteral("(Κάντε κλικ για ομαδική επιλογή όλων)"));
    // Tick-all and clear-all pictures for the deduction terms.
    pbValue[0] = NewPicture(page, 0);
    pbValue[1] = NewPicture(page, 1);
    for (int i = 0; i < 2; ++i)
        lbInfoPayOut[i] = NewTabLine(page, Indexed("lbInfoPayOut", i), i == 0);
    cmdNewPayOut =
        NewButton(page, QStringLiteral("cmdNewPayOut"), QStringLiteral("Νέα Έγγραφή Κράτησης"));
    cmdEditPayOut =
        NewButton(page, QStringLiteral("cmdEditPayOut"), QStringLiteral("Τροποποίηση Κράτησης"));
    cmdDeletePayOut =
        NewButton(page, QStringLiteral("cmdDeletePayOut"), QStringLiteral("Διαγραφή Κράτησης"));
    cmdSavePayOut = NewButton(page, QStringLiteral("cmdSavePayOut"), QStringLiteral("Αποθήκευση"));
    cmdCancelPayOut = NewButton(page, QStringLiteral("cmdCancelPayOut"), QStringLiteral("Ακύρωση"));
    cmdChangeTab[1] =
        NewButton(page, Indexed("cmdChangeTab", 1), QStringLiteral("< Προηγούμενη Καρτέλα"));
    cmdChangeTab[2] =
        NewButton(page, Indexed("cmdChangeTab", 2), QStringLiteral("Επόμενη  Καρτέλα >"));

    // Left column: the preview over the editing grid at 2:1. The right column holds the terms
    // under their pictures, and the two columns share the width 5:2.
    auto *left = new QVBoxLayout;
    left->addWidget(Captioned(tdbgRelationsPayOutPreview), 2);
    left->addWidget(chkShowAllPayOuts);
    left->addWidget(Captioned(tdbgRelationsPayOut), 1);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(lbTermsPayOut, 1);
    pictures->addWidget(pbValue[0]);
    pictures->addWidget(pbValue[1]);
    auto *right = new QVBoxLayout;
    right->addLayout(pictures);
    right->addWidget(Captioned(tdbgRelationsPayOutTerms), 1);
    auto *grids = new QHBoxLayout;
    grids->addLayout(left, 5);
    grids->addLayout(right, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button :
         {cmdNewPayOut, cmdEditPayOut, cmdDeletePayOut, cmdSavePayOut, cmdCancelPayOut})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(cmdChangeTab[1]);
    buttons->addWidget(cmdChangeTab[2]);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(lbGeneral[0]);
    pageLayout->addLayout(grids, 1);
    pageLayout->addWidget(lbInfoPayOut[0]);
    pageLayout->addWidget(lbInfoPayOut[1]);
    pageLayout->addLayout(buttons);
    ssNewEdit->addTab(page, QStringLiteral("&Ρυθμίσεις Κρατήσεων"));
}

void frmRelations::BuildPayInTab()
{
    auto *page = new QWidget(ssNewEdit);
    page->setObjectName(QStringLiteral("ssNewEdit_Tab2"));
    lbGeneral[1] = NewLabel(page, Indexed("lbGeneral", 1));
    // The bold heading copies the deduction tab heading's font, which must already exist.
    lbGeneral[1]->setFont(lbGeneral[0]->font());

    tdbgRelationsPayInPreview =
        NewGrid(page, QStringLiteral("tdbgRelationsPayInPreview"), QStringLiteral("Αμοιβές"));
    using Kind = shell::GridColumn::Kind;
    // The pay rule list shows code, description, sort number and validity dates.
    payInList->SetColumns({
        {QStringLiteral("ID"), QStringLiteral("ID"), Kind::Text, {}, true},
        {QStringLiteral("Κωδικός"), QStringLiteral("Code")},
        {QStringLiteral("Περιγραφή"), QStringLiteral("Description")},
        {QStringLiteral("Α/Α Ταξινόμ."), QStringLiteral("OrderNo")},
        {QStringLiteral("Έναρξη Ισχύος"), QStringLiteral("ValidFrom"), Kind::Date},
        {QStringLiteral("Λήξη Ισχύος"), QStringLiteral("ValidTo"), Kind::Date},
    });
    shell::ShowRecordList(*tdbgRelationsPayInPreview, *payInList);
    tdbgRelationsPayInPreview->horizontalHeader()->setSectionResizeMode(
        QHeaderView::ResizeToContents);
    // Column 2, the description after ID and Code, takes the room left over by the columns sized
    // to their contents.
    tdbgRelationsPayInPreview->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(payInList, &shell::RecordList::repositioned, this,
            &frmRelations::PayInListRepositioned);
    chkShowAllPayIn =
        NewCheck(page, QStringLiteral("chkShowAllPayIn"), QStringLiteral("Όλες οι Αμοιβές"));
    connect(chkShowAllPayIn, &QCheckBox::clicked, this,
            [this] { ShowAllRulesClicked(chkShowAllPayIn); });

    tdbgRelationsPayIn = NewGrid(page, QStringLiteral("tdbgRelationsPayIn"),
                                 QStringLiteral("Νέα Εγγραφή / Τροποποίηση Αμοιβών"));
    shell::ShowArrayGrid(*tdbgRelationsPayIn, *payInRows);
    TwoLineHeaders(tdbgRelationsPayIn);
    // The description takes what room the six columns leave.
    tdbgRelationsPayIn->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 2 of the editing grid also stretches.
    tdbgRelationsPayIn->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tdbgRelationsPayInTerms = NewGrid(page, QStringLiteral("tdbgRelationsPayInTerms"),
                                      QStringLiteral("Μισθολογικές Περίοδοι Αμοιβών"));
    shell::ShowArrayGrid(*tdbgRelationsPayInTerms, *payInTerms);
    CheckGridColumns(tdbgRelationsPayInTerms, kTermName, kTermTick);
    // The links grid lists the deductions with a tick for each that applies to the chosen pay
    // rule.
    tdbgRelationsPayInOut = NewGrid(page, QStringLiteral("tdbgRelationsPayInOut"),
                                    QStringLiteral("Κρατήσεις που ισχύουν για την Αμοιβή"));
    shell::ShowArrayGrid(*tdbgRelationsPayInOut, *payInLinks);
    CheckGridColumns(tdbgRelationsPayInOut, kLinkLabel, kLinkTick);
    lbTermsPayIn = NewLabel(page, QStringLiteral("lbTermsPayIn"),
                            QStringLiteral("(Κάντε κλικ για ομαδική επιλογή όλων)"));

    // The formula box.
    fcPayInCompute = new QGroupBox(QStringLiteral("Τρόπος Υπολογισμού Αμοιβής"), page);
    fcPayInCompute->setObjectName(QStringLiteral("fcPayInCompute"));
    lbRelationPayInDescription =
        NewLabel(fcPayInCompute, QStringLiteral("lbRelationPayInDescription"),
                 QStringLiteral("Περιγραφή Αμοιβής"));
    // The formula box heading shares the tab heading's bold font.
    lbRelationPayInDescription->setFont(lbGeneral[0]->font());
    // Three ways to compute a pay rule, each turned on by its own tick: a fixed amount, a typed
    // formula, or a table picked from `cmbTableDef`.
    chkValue = NewCheck(fcPayInCompute, QStringLiteral("chkValue"), QStringLiteral("Ποσό"));
    mhValueAmnt = NewNumber(fcPayInCompute, QStringLiteral("mhValueAmnt"));
    chkParser = NewCheck(fcPayInCompute, QStringLiteral("chkParser"), QStringLiteral("Τύπος"));
    tbParser = new QLineEdit(fcPayInCompute);
    tbParser->setObjectName(QStringLiteral("tbParser"));
    cmbCode = new QComboBox(fcPayInCompute);
    cmbCode->setObjectName(QStringLiteral("cmbCode"));
    // The symbols offered for the formula. Index 0 is an empty placeholder and never offers a
    // symbol.
    const QString symbols[] = {QString(),           QStringLiteral("+"), QStringLiteral("-"),
                               QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("("),
                               QStringLiteral(")")};
    auto *symbolRow = new QHBoxLayout;
    // Label 0 has no frame and no minimum width, while each operator gets a 20-pixel box. Clicking
    // an enabled operator label other than 0 copies its text into `lbSelection`, as handled in
    // `eventFilter`.
    for (int i = 0; i < 7; ++i) {
        lbSymbols[i] = NewLabel(fcPayInCompute, Indexed("lbSymbols", i), symbols[i]);
        lbSymbols[i]->setAlignment(Qt::AlignCenter);
        lbSymbols[i]->setFrameShape(i == 0 ? QFrame::NoFrame : QFrame::Box);
        lbSymbols[i]->setMinimumWidth(i == 0 ? 0 : 20);
        symbolRow->addWidget(lbSymbols[i]);
    }
    // Boxed field showing the value chosen for insertion into the formula.
    lbSelection = NewLabel(fcPayInCompute, QStringLiteral("lbSelection"));
    lbSelection->setFrameShape(QFrame::Box);
    lbSelection->setMinimumWidth(60);
    cmdAddSelected = NewButton(fcPayInCompute, QStringLiteral("cmdAddSelected"),
                               QStringLiteral("Προσθήκη τιμής ^"));
    cmdCheckParser = NewButton(fcPayInCompute, QStringLiteral("cmdCheckParser"),
                               QStringLiteral("Επαλήθευση Τύπου"));
    chkTable = NewCheck(fcPayInCompute, QStringLiteral("chkTable"), QStringLiteral("Πίνακας"));
    cmbTableDef = new QComboBox(fcPayInCompute);
    cmbTableDef->setObjectName(QStringLiteral("cmbTableDef"));
    cmdCheckResult =
        NewButton(fcPayInCompute, QStringLiteral("cmdCheckResult"),
                  QStringLiteral("Κάντε κλικ εδώ για επαλήθευση του τρόπου υπολογισμού"));
    // Grid layout of the formula box. Columns 1 and 2 share the spare width, and the verify-result
    // button spans the bottom row.
    auto *box = new QGridLayout(fcPayInCompute);
    box->addWidget(lbRelationPayInDescription, 0, 0, 1, 4);
    box->addWidget(chkValue, 1, 0);
    box->addWidget(mhValueAmnt, 1, 1);
    box->addWidget(chkParser, 2, 0);
    box->addWidget(tbParser, 2, 1, 1, 3);
    box->addWidget(cmbCode, 3, 1);
    box->addLayout(symbolRow, 3, 2);
    box->addWidget(lbSelection, 4, 1);
    box->addWidget(cmdAddSelected, 4, 2);
    box->addWidget(cmdCheckParser, 4, 3);
    box->addWidget(chkTable, 5, 0);
    box->addWidget(cmbTableDef, 5, 1, 1, 2);
    box->addWidget(cmdCheckResult, 6, 0, 1, 4);
    box->setColumnStretch(1, 1);
    box->setColumnStretch(2, 1);

    // Instruction and warning lines of the pay tab.
    for (int i = 0; i < 2; ++i)
        lbInfoPayIn[i] = NewTabLine(page, Indexed("lbInfoPayIn", i), i == 0);
    cmdNewPayIn =
        NewButton(page, QStringLiteral("cmdNewPayIn"), QStringLiteral("Νέα Έγγραφή Αμοιβής"));
    cmdEditPayIn =
        NewButton(page, QStringLiteral("cmdEditPayIn"), QStringLiteral("Τροποποίηση Αμοιβής"));
    cmdDeletePayIn =
        NewButton(page, QStringLiteral("cmdDeletePayIn"), QStringLiteral("Διαγραφή Αμοιβής"));
    cmdSavePayIn = NewButton(page, QStringLiteral("cmdSavePayIn"), QStringLiteral("Αποθήκευση"));
    cmdCancelPayIn = NewButton(page, QStringLiteral("cmdCancelPayIn"), QStringLiteral("Ακύρωση"));
    cmdChangeTab[3] =
        NewButton(page, Indexed("cmdChangeTab", 3), QStringLiteral("< Προηγούμενη Καρτέλα"));

    // Left column: the preview over the editing grid at 3:1, then the formula box. The right
    // column holds the terms and links grids at 3:2, and the two columns share the width 3:2.
    auto *left = new QVBoxLayout;
    left->addWidget(Captioned(tdbgRelationsPayInPreview), 3);
    left->addWidget(chkShowAllPayIn);
    left->addWidget(Captioned(tdbgRelationsPayIn), 1);
    left->addWidget(fcPayInCompute);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(lbTermsPayIn, 1);
    // Tick-all and clear-all pictures for the pay terms, which take indexes 2 and 3 so their
    // parity matches the deduction pair.
    pbValue[2] = NewPicture(page, 2);
    pbValue[3] = NewPicture(page, 3);
    pictures->addWidget(pbValue[2]);
    pictures->addWidget(pbValue[3]);
    auto *right = new QVBoxLayout;
    right->addLayout(pictures);
    right->addWidget(Captioned(tdbgRelationsPayInTerms), 3);
    right->addWidget(Captioned(tdbgRelationsPayInOut), 2);
    auto *grids = new QHBoxLayout;
    grids->addLayout(left, 3);
    grids->addLayout(right, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button :
         {cmdNewPayIn, cmdEditPayIn, cmdDeletePayIn, cmdSavePayIn, cmdCancelPayIn})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(cmdChangeTab[3]);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(lbGeneral[1]);
    pageLayout->addLayout(grids, 1);
    pageLayout->addWidget(lbInfoPayIn[0]);
    pageLayout->addWidget(lbInfoPayIn[1]);
    pageLayout->addLayout(buttons);
    ssNewEdit->addTab(page, QStringLiteral("Ρυθμίσεις Αμοιβών"));

    // Connected only after all three tabs exist, so the `currentChanged` emitted when the first
    // tab was added never reaches `TabChanged`.
    connect(ssNewEdit, &QTabWidget::currentChanged, this, &frmRelations::TabChanged);
    // Each tab button passes its own index, 0 to 3, to `ChangeTabClicked`.
    for (int i = 0; i < 4; ++i)
        connect(cmdChangeTab[i], &QPushButton::clicked, this, [this, i] { ChangeTabClicked(i); });
}

void frmRelations::BuildCommandPanel()
{
    // The command panel: the record navigator and count, the record buttons, and two help lines.
    sspCommand = new QFrame(this);
    sspCommand->setObjectName(QStringLiteral("sspCommand"));
    sspCommand->setFrameShape(QFrame::StyledPanel);
    sspCommand->setFrameShadow(QFrame::Raised);
    lbRowsFrom = NewLabel(sspCommand, QStringLiteral("lbRowsFrom"), QStringLiteral("Εγγραφή:"));
    // The navigator moves the type list.
    dDsNavigator = new shell::RecordNavigator(*dDsList, sspCommand);
    dDsNavigator->setObjectName(QStringLiteral("dDs"));
    dDsNavigator->setFixedWidth(170);
    lbRows = NewLabel(sspCommand, QStringLiteral("lbRows"), QStringLiteral("Από:"));
    lbRows->setMinimumWidth(70);
    cmdEdit = NewButton(sspCommand, QStringLiteral("cmdEdit"), QStringLiteral("Αλλαγή Προβολής"));
    cmdNew = NewButton(sspCommand, QStringLiteral("cmdNew"), QStringLiteral("Νέα Εγγραφή"));
    cmdDelete = NewButton(sspCommand, QStringLiteral("cmdDelete"), QStringLiteral("Διαγραφή"));
    cmdExit = NewButton(sspCommand, QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));
    cmdSave = NewButton(sspCommand, QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdCancel = NewButton(sspCommand, QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"));
    // `lbInfo[0]` shows a bold caption and `lbInfo[1]` the help text that `ShowHelpText` and
    // `RouteHelp` write.
    for (int i = 0; i < 2; ++i) {
        lbInfo[i] = NewLabel(sspCommand, Indexed("lbInfo", i));
        lbInfo[i]->setWordWrap(true);
    }
    QFont bold = lbInfo[0]->font();
    bold.setBold(true);
    lbInfo[0]->setFont(bold);

    auto *top = new QHBoxLayout;
    top->addWidget(lbRowsFrom);
    top->addWidget(dDsNavigator);
    top->addWidget(lbRows);
    top->addStretch(1);
    for (QPushButton *button : {cmdEdit, cmdNew, cmdDelete, cmdExit, cmdSave, cmdCancel})
        top->addWidget(button);
    auto *panel = new QVBoxLayout(sspCommand);
    panel->setContentsMargins(4, 2, 4, 2);
    panel->addLayout(top);
    panel->addWidget(lbInfo[0]);
    panel->addWidget(lbInfo[1]);
    // The help lines keep their height whatever they show, so the buttons above never move
    // under the mouse.
    lbInfo[0]->setFixedHeight(QFontMetrics(bold).lineSpacing() + 2);
    // Three lines are kept for the help text, aligned to the top so short texts start at the same
    // place.
    lbInfo[1]->setFixedHeight(3 * lbInfo[1]->fontMetrics().lineSpacing() + 2);
    lbInfo[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Changing view goes through the main window's shortcut, and Exit closes the window, which
    // runs `closeEvent`.
    connect(cmdEdit, &QPushButton::clicked, this, &frmRelations::EditClicked);
    connect(cmdExit, &QPushButton::clicked, this, &frmRelations::ExitClicked);
}

void frmRelations::BuildHelpTexts()
{
    // Stores each text in the control's help property.
    const auto help = [](QWidget *control, const QString &text) {
        control->setProperty(kHelpText, text);
    };
    help(cmdChangeTab[0], QStringLiteral("Κάντε κλικ σε αυτό για να μεταφερθείτε στην επόμενη "
                                         "σελίδα (Ρυθμίσεις Κρατήσεων)"));
    help(cmdChangeTab[1], QStringLiteral("Κάντε κλικ σε αυτό για να μεταφερθείτε στην "
                                         "προηγούμενη σελίδα (Γενικά Στοιχεία)"));
    help(cmdChangeTab[2], QStringLiteral("Κάντε κλικ σε αυτό για να μεταφερθείτε στην επόμενη "
                                         "σελίδα (Ρυθμίσεις Αμοιβών)"));
    help(cmdChangeTab[3], QStringLiteral("Κάντε κλικ σε αυτό για να μεταφερθείτε στην "
                                         "προηγούμενη σελίδα (Ρυθμίσεις Κρατήσεων)"));
    help(tbRelation,
         QStringLiteral("Συμπληρώστε μία περιγραφή για την Σύμβαση. Αυτή θα είναι της μορφής "
                        "\"Ταμείο - Περιγραφή\". Αν π.χ. είναι ΙΚΑ-ΤΕΑΜ με βαρέα ένσημα, θα "
                        "πρέπει να είναι \"ΙΚΑ ΤΕΑΜ - Βαρέα\". Αυτή η Περιγραφή θα σας "
                        "βοηθάει να την εντοπίζετε ευκολότερα."));
    help(lbSelection,
         QStringLiteral("Σε αυτό το πλαίσιο εμφανίζεται η τιμή που έχετε επιλέξει για να "
                        "εισάγετε στον τύπο. Για να την εισάγετε θα πρέπει να κάνετε κλικ στο "
                        "κουμπί 'Προσθήκη τιμής ^'. Η Εισαγωγή θα γίνει στο σημείο που "
                        "βρίσκεται ο κέρσορας."));
    help(mhMaxAmntIKANew, QStringLiteral("Συμπληρώστε το Μέγιστο Μισθό κρατήσεων για "
                                         "ασφαλισμένο μετά την 1/1/93."));
    help(mhConstIKAAmnt,
         QStringLiteral("Συμπληρώστε το Τεκμαρτό Μισθό. π.χ. αν εισάγετε 1500 ευρώ οι κρατήσεις "
                        "στον Εργαζόμενο (και στον Εργσδότη) θα γίνουν επάνω σε αυτό το ποσό "
                        "ανεξάρτητα απο τον Μισθό του."));
    help(cmdNewPayIn, QStringLiteral("Κάνοντας κλικ σε αυτό, μπορείτε να εισάγετε μία νέα "
                                     "Αμοιβή με όλα τα στοιχεία της (Τρόπο Υπολογισμού κλπ)."));
    help(cmdEditPayIn,
         QStringLiteral("Κάνοντας κλικ σε αυτό, μπορείτε να επιλέξετε αν θα τροποποιήσετε τα "
                        "τρέχοντα στοιχεία της Αμοιβής, ή θα προσθέσετε νέα (με νεα ισχύ). "
                        "Μπορείτε επίσης να επιλέξετε σε ποιές Μισθολογικές Περιόδους θα ισχύει "
                        "αυτή η Αμοιβή, όπως και ποιές Κρατήσεις έχει."));
    help(cmdNewPayOut, QStringLiteral("Κάνοντας κλικ σε αυτό, μπορείτε να εισάγετε μία νέα "
                                      "Κράτηση με όλα τα στοιχεία της (Ποσοστά κρατήσεων κλπ)."));
    help(cmdEditPayOut,
         QStringLiteral("Κάνοντας κλικ σε αυτό, μπορείτε να επιλέξετε αν θα τροποποιήσετε τα "
                        "τρέχοντα στοιχεία της Κράτησης, ή θα προσθέσετε νέα (με νεα ισχύ). "
                        "Μπορείτε επίσης να επιλέξετε σε ποιές Μισθολογικές Περιόδους θα ισχύει "
                        "αυτή η Κράτηση."));
    help(cmdDeletePayOut,
         QStringLiteral("Κάνοντας κλικ σε αυτό, διαγράφεται οριστικά η Κράτηση που έχετε "
                        "επιλέξει από τον παραπάνω πίνακα. Αν υπάρχουν ήδη καταχωρημένες "
                        "μισθοδοσίες που να περιέχουν αυτή τη Κράτηση τότε δεν μπορείτε να την "
                        "διαγράψετε."));
    help(tdbgRelationsPayOutPreview,
         QStringLiteral("Σε αυτό το πίνακα εμφανίζονται οι Κρατήσεις που ισχύουν για την "
                        "Τρέχουσα Σύμβαση, με όλα τα στοιχεία τους ταξινομημένες ως προς Α/Α. Με "
                        "τα κουμπιά που βρίσκονται ακριβώς απο κάτω μπορείτε να κάνετε 'Διαγραφή "
                        "Κράτησης', 'Νέα Εγγραφή Κράτησης' και 'Τροποποίηση Κράτησης'."));
    help(chkShowAllPayOuts, QStringLiteral("Επιλέξτε για να εμφανιστούν στον παραπάνω πίνακα και "
                                           "οι Αμοιβές που έχουν Λήξει."));
    help(cmdEditIKA, QStringLiteral("Κάνοντας κλικ σε αυτό, μπορείτε να επιλέξετε αν θα "
                                    "τροποποιήσετε τα τρέχοντα ποσά, ή θα προσθέσετε νέα (με νεα "
                                    "ισχύ)."));
    const QString tickAll =
        QStringLiteral("Κάντε κλικ σε αυτό, για να επιλεχθούν όλες οι Μισθολογικές Περίοδοι "
                       "που βρίσκονται στον παρακάτω πίνακα");
    const QString clearAll =
        QStringLiteral("Κάντε κλικ σε αυτό, για να αποεπιλεχθούν όλες οι Μισθολογικές "
                       "Περίοδοι που βρίσκονται στον παρακάτω πίνακα");
    // By parity, even pictures get the tick-all help and odd pictures the clear-all help.
    for (int i = 0; i < 4; ++i)
        help(pbValue[i], i % 2 == 0 ? tickAll : clearAll);
    help(tdbgRelationsPayOut,
         QStringLiteral("Από αυτό το πίνακα μπορείτε να αλλάξετε το Ιστορικό της Κράτησης, να "
                        "τροποποιήσετε τα τρέχοντα στοιχεία (Ποσοστά κρατήσεων κλπ), ή ακόμα και "
                        "να προσθέσετε μια καινούργια. "));
    help(tdbgRelationsPayIn,
         QStringLiteral("Από αυτό το πίνακα μπορείτε να αλλάξετε το Ιστορικό της Αμοιβής, να "
                        "τροποποιήσετε τα τρέχοντα στοιχεία (Τρόπος Υπολογισμού κλπ), ή ακόμα "
                        "και να προσθέσετε μια καινούργια."));
    help(tdbgRelationsPayIKAAmnts,
         QStringLiteral("Από αυτό το πίνακα μπορείτε να δείτε ή και να αλλάξετε το Ιστορικό της "
                        "Σύμβασης όσο αναφορά το μέγιστο μισθό κρατήσεων. Από εδώ βλέπετε τα "
                        "ποσά που ίσχυαν παλαιότερα, και αυτά που ισχύουν τώρα."));
    help(tdbgRelationsPayOutTerms,
         QStringLiteral("Από αυτό το πίνακα μπορείτε να δείτε ή και να τροποποιήσετε τις "
                        "Μισθολογικές περιόδους που θα ισχύει η κάθε Κράτηση. (Για να "
                        "τροποποιήσετε θα πρέπει να κάνετε κλικ στο κουμπί 'Τροποποίηση "
                        "Κράτησης')"));
    help(tdbgRelationsPayInTerms,
         QStringLiteral("Από αυτό το πίνακα μπορείτε να δείτε ή και να τροποποιήσετε τις "
                        "Μισθολογικές περιόδους που θα ισχύει η κάθε Αμοιβή. (Για να "
                        "τροποποιήσετε θα πρέπει να κάνετε κλικ στο κουμπί 'Τροποποίηση')"));
    help(tdbgRelationsPayInOut,
         QStringLiteral("Από αυτό το πίνακα μπορείτε να δείτε ή και να τροποποιήσετε τις "
                        "Κρατήσεις που θα ισχύουν για την τρέχουσα Αμοιβή. Να μην "
                        "απερεγοποιήτε τις παλαιές κρατήσεις γιατί υπάρχουν καταχωρημένες σε "
                        "μισθοδοσίες. (Για να τροποποιήσετε θα πρέπει να κάνετε κλικ στο κουμπί "
                        "'Τροποποίηση')"));
}

// --- Loading and activation ----------------------------------------------------------------

void frmRelations::Load()
{
    // The wait cursor lasts for the whole load.
    shell::WaitCursor wait;
    // Applies the locale's number formats to the window's inputs.
    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));
    // `FirstActivationDone` is cleared so the next activation runs `FirstActivation`.
    // `ReloadOnReposition` is cleared so that the `Refresh` below does not load a card before that
    // activation.
    FirstActivationDone = false;
    ReloadOnReposition = false;
    EditMode = false;
    // Only the general tab is enabled at the start; a tab button enables its target tab when
    // clicked.
    ssNewEdit->setTabEnabled(0, true);
    ssNewEdit->setCurrentIndex(0);
    ssNewEdit->setTabEnabled(1, false);
    ssNewEdit->setTabEnabled(2, false);

    // What the edit modes show only while they last.
    for (QWidget *control : std::initializer_list<QWidget *>{
             cmdSaveIKA, cmdCancelIKA, cmdSavePayOut, cmdCancelPayOut, cmdSavePayIn, cmdCancelPayIn,
             tdbgRelationsPayOut, tdbgRelationsPayIn, lbTermsPayOut, lbTermsPayIn, cmdCheckResult,
             cmbCode, lbSelection, cmdAddSelected, cmdCheckParser})
        control->hide();
    // The term pictures and formula symbols also stay hidden until an edit shows them.
    for (QToolButton *picture : pbValue)
        picture->hide();
    for (QLabel *symbol : lbSymbols)
        symbol->hide();
    // Browse mode, which also sets the record buttons from the rights.
    SetCommandPanelMode(false);

    try {
        // The rights `Allowed` checks for this window's new, edit and delete buttons.
        UserRights = shell::GetUserRights(context_, kWindowName);
        // The file menu entry stays disabled while this window is open.
        if (mdi_)
            mdi_->SetEntryEnabled(kFileEntry, false);
        // Table definitions, each with its id as item data. `LoadPayInComputation` finds a rule's
        // table by that id.
        cmbTableDef->clear();
        for (const ListEntry &entry : TableDefEntries(context_.AppDatabase))
            cmbTableDef->addItem(entry.text, QVariant::fromValue<qlonglong>(entry.id));
        // No table is selected until a pay rule chooses one.
        cmbTableDef->setCurrentIndex(-1);
        // The list's source is set and read here, but the card stays unloaded until
        // `FirstActivation`.
        dDsList->SetRecordSource(RelationsListSql());
        dDsList->Refresh();
    } catch (const std::exception &error) {
        // A failed load is reported, and the window stays open with whatever was read.
        ReportError(QStringLiteral("frmRelations_Form_Load"), error);
    }
}

void frmRelations::WatchFrame()
{
    // Runs on each parent change and on each show. The property on the frame makes sure
    // `aboutToActivate` is connected only once for a given frame.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame || frame->property("watchedByRelations").toBool())
        return;
    frame->setProperty("watchedByRelations", true);
    // Each activation of the frame calls `Activated`.
    connect(frame, &QMdiSubWindow::aboutToActivate, this, &frmRelations::Activated);
}

void frmRelations::Activated()
{
    // Marks this window as the active form. The toolbar is switched to it only outside edit mode.
    context_.ActiveFormName = kWindowName;
    if (mdi_ && !EditMode) {
        mdi_->SetToolbarForForm(kWindowName, true);
        shell::FindUserUseAuthoritiesToolBar(*mdi_);
    }
    // The first activation loads the card once.
    if (!FirstActivationDone)
        FirstActivation();
}

void frmRelations::FirstActivation()
{
    if (FirstActivationDone)
        return;
    try {
        // Moves to the last row with reloads off, only to count the rows, then turns reloads on.
        // When the last row is row 0, as with a single type, `ListRepositioned` is called
        // directly; otherwise `MoveFirst` repositions, which now loads the first type.
        if (!dDsList->IsEmpty()) {
            ReloadOnReposition = false;
            dDsList->MoveLast();
            RelationCount = dDsList->RecordCount();
            // The count label shows "Από:" followed by the number of types.
            lbRows->setText(QStringLiteral("Από:") + QString::number(RelationCount));
            ReloadOnReposition = true;
            if (dDsList->CurrentRow() == 0)
                ListRepositioned();
            else
                dDsList->MoveFirst();
        } else {
            ReloadOnReposition = true;
            // With no types, the count reads 0 and the buttons follow the empty list.
            lbRows->setText(QStringLiteral("Από:0"));
            UpdateRecordButtons();
        }
        // The card opens locked for browsing.
        LockRelationCard(true);
        // Card view if the main window's browse image is the card image. Otherwise the list grid
        // and its warning line are shown instead of the card.
        const bool card = mdi_ && mdi_->BrowseImage() == shell::kCardViewImage;
        ssNewEdit->setCurrentIndex(0);
        ssNewEdit->setVisible(card);
        tdbg->setVisible(!card);
        lbGridInfo->setVisible(!card);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_Form_Activate"), error);
    }
    // Set even after an error, so a failed first activation is not retried on every activation.
    FirstActivationDone = true;
}

// --- The list of contract types --------------------------------------------------------------

void frmRelations::ListRepositioned()
{
    // `Returning` means the list is being sent back by `ReturnTo` after a failed read, so nothing
    // is reloaded.
    if (dDsList->Returning())
        return;
    try {
        // With an empty list, delete and edit are disabled. The rules for relation 0 are read
        // before the card is cleared, so a failed read leaves the card untouched.
        if (dDsList->IsEmpty()) {
            cmdDelete->setEnabled(false);
            cmdEdit->setEnabled(false);
            if (ReloadOnReposition) {
                // No type is left: its rule tabs list nothing.
                RulesRead none = ReadRules(0, plEdit);
                ClearRelationCard();
                ShowRules(std::move(none));
            }
        } else if (ReloadOnReposition) {
            // A non-empty list reloads the card, but only after the first activation has turned
            // reloads on.
            LoadRelation();
        }
        UpdateRecordButtons();
    } catch (const std::exception &error) {
        // The card shows the type it showed, whole: the list goes back to it. A type no longer
        // listed, or none shown yet, is shown no more: the commands on a type wait until the
        // list's is read.
        if (!dDsList->ReturnTo(QStringLiteral("Id"), CurrentRelationId))
            ShowNoRelation();
        UpdateRecordButtons();
        // Errors that `ToldBusy` does not report are shown in full under this handler's location
        // name.
        if (!shell::ToldBusy(messages_, windowTitle(),
                             QStringLiteral("η επιλογή Σύμβασης δεν άλλαξε"), error))
            ReportError(QStringLiteral("frmRelations_dDs_Reposition"), error);
    }
}

frmRelations::RulesRead frmRelations::ReadRules(std::int64_t relationId, bool changing) const
{
    // Both rule lists of a type are read. Only the pay rules take the `changing` flag.
    return {ReadPayOutList(relationId), ReadPayInList(relationId, changing)};
}

void frmRelations::ShowRules(RulesRead read)
{
    // Deduction rules are shown first, then pay rules.
    ShowPayOutList(std::move(read.payOut));
    ShowPayInList(std::move(read.payIn));
}

std::optional<frmRelations::RelationRead> frmRelations::ReadRelation(std::int64_t id,
                                                                     bool changing) const
{
    // The first query returns the type's unexpired ceilings rows, newest `ValidFrom` first, so its
    // first row holds the current ceilings. It returns nothing both for a missing type and for a
    // type whose rows have all expired, which is why the second query is needed.
    db::Database &database = context_.AppDatabase;
    db::Recordset rs =
        database.Query(QStringLiteral("SELECT Relations.Relation, RelationsPayIKAAmnts.* "
                                      "FROM Relations INNER JOIN RelationsPayIKAAmnts "
                                      "ON Relations.Id = RelationsPayIKAAmnts.Relations_ID "
                                      "WHERE Relations.Id = ? AND RelationsPayIKAAmnts.Expired = 0 "
                                      "ORDER BY ValidFrom DESC"),
                       {db::Value(static_cast<long long>(id))});
    // The name as stored now; a type without a row was deleted by another workstation.
    db::Recordset type =
        database.Query(QStringLiteral("SELECT Relation FROM Relations WHERE Id = ?"),
                       {db::Value(static_cast<long long>(id))});
    // No value tells `ShowReadRelation` that the type is gone.
    if (type.IsEmpty())
        return std::nullopt;
    RelationRead read;
    // The id is stored as 32 bits, and a null name becomes an empty string.
    read.id = std::int32_t(id);
    const db::Value name = type.Field(QStringLiteral("Relation"));
    read.name = name.isNull() ? QString() : name.toString();
    // A type whose ceilings rows have all ended shows no current ceilings.
    if (!rs.IsEmpty()) {
        // When no current row exists, `ceilingsRowId` keeps the default value of `RelationRead`,
        // and `ShowRelation` warns if that value is 0.
        read.ceilingsRowId = std::int32_t(rs.Field(QStringLiteral("id")).toInt());
        // A null amount reads as 0.
        const auto amount = [&](const char *field) -> double {
            const db::Value value = rs.Field(QLatin1String(field));
            return value.isNull() ? 0 : value.toDouble();
        };
        read.current.maxAmnt = amount("MaxAmntIKA");
        read.current.maxDaily = amount("MaxDailyAmntIKA");
        read.current.maxAmntNew = amount("MaxAmntIKANew");
        read.current.maxDailyNew = amount("MaxDailyAmntIKANew");
        read.current.constAmnt = amount("ConstIKAAmnt");
        read.current.constIKA = rs.Field(QStringLiteral("ConstIKA")).toBool();
    }
    // The ceilings history and both rule lists are read last. Nothing has been shown yet, so an
    // exception from any read leaves the card as it was.
    read.ceilings = ReadCeilingsHistory(database, id);
    read.rules = ReadRules(id, changing);
    return read;
}

void frmRelations::ShowRelation(RelationRead read)
{
    // The ids are set before anything else, so that `RelationShown` and the button updates made
    // while showing the rules see the new type.
    CurrentCeilingsRowId = read.ceilingsRowId;
    CurrentRelationId = read.id;
    tbRelation->setText(read.name);
    // Both rule tabs show the type's name as their heading.
    lbGeneral[0]->setText(tbRelation->text());
    lbGeneral[1]->setText(tbRelation->text());
    ShowCeilings(read.current);
    ShowArrayRows(*ceilings, read.ceilings);
    // `closeEvent` compares the window against this snapshot to decide whether to ask before
    // discarding changes.
    EditSnapshot = BuildEditSnapshot();
    ShowRules(std::move(read.rules));
    // The clerk is warned when the type has no ceilings row in force, with the type's name in the
    // message.
    if (read.ceilingsRowId == 0)
        messages_.Warning(windowTitle(),
                          QStringLiteral("Προσοχή! Η Σύμβαση \"%1\" δεν έχει Ανώτατα Όρια "
                                         "Κρατήσεων σε ισχύ: όλες οι γραμμές του Ιστορικού "
                                         "έχουν λήξει. Τα Τρέχοντα Ανώτατα Όρια εμφανίζονται "
                                         "κενά.")
                              .arg(tbRelation->text()));
}

bool frmRelations::ShowReadRelation(std::optional<RelationRead> read)
{
    // A missing type was deleted elsewhere: the clerk is warned and the list is read again. The
    // card is not changed, and false tells the caller nothing was shown.
    if (!read) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Η Σύμβαση έχει διαγραφεί από άλλο Χρήστη!"));
        dDsList->Refresh();
        return false;
    }
    ShowRelation(std::move(*read));
    return true;
}

bool frmRelations::LoadRelation()
{
    // Everything the card shows of the type is read before any of it changes.
    return ShowReadRelation(ReadRelation(dDsList->Field(QStringLiteral("Id")).toInt(), plEdit));
}

bool frmRelations::ReadForCancel(std::optional<RelationRead> &stored)
{
    // What the card goes back to is read before it leaves the edit: a read that a hold or a fault
    // stops keeps the clerk's typing in edit mode, to cancel again, never shown as stored.
    try {
        // An empty list leaves `stored` without a value, and the caller still gets true.
        if (!dDsList->IsEmpty())
            stored = ReadRelation(dDsList->Field(QStringLiteral("Id")).toInt(), false);
        // True lets the caller leave edit mode and show `stored`.
        return true;
    } catch (const std::exception &error) {
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η ακύρωση δεν έγινε"),
                             error))
            ReportError(QStringLiteral("frmRelations_cmdCancel_Click"), error);
        // False keeps the caller in edit mode with the clerk's typing intact.
        return false;
    }
}

void frmRelations::ShowNoRelation()
{
    // The card is cleared first, which also clears the show-all ticks used for the SQL below.
    ClearRelationCard();
    // Nothing is read: the rule tabs list no rule.
    RulesRead none;
    // The rows stay empty. Only each list's SQL, for relation 0 and the current ticks, is set.
    none.payOut.sql = PayOutRuleListSql(0, chkShowAllPayOuts->isChecked());
    none.payIn.sql = PayInRuleListSql(0, chkShowAllPayIn->isChecked());
    ShowRules(std::move(none));
}

bool frmRelations::RelationShown() const
{
    // True only when the list has a row and that row's Id is the one the card shows. For example,
    // after `ClearRelationCard` has set `CurrentRelationId` to 0, a list standing on type 12 does
    // not count as shown.
    return !dDsList->IsEmpty() && dDsList->Field(QStringLiteral("Id")).toInt() == CurrentRelationId;
}

bool frmRelations::RuleShown(const shell::RecordList &list, std::int64_t shown)
{
    // True only when the list has a current row and its ID equals the id the tab shows.
    return !list.IsEmpty() && CurrentId(list) == shown;
}

void frmRelations::ClearRelationCard()
{
    // Clears the ids the card shows, so that `RelationShown` and the rule buttons stop treating
    // any type as shown.
    CurrentCeilingsRowId = 0;
    CurrentRelationId = 0;
    MaxOrderNo = 0;
    for (shell::NumberInput *input : {mhMaxAmntIKA, mhMaxAmntIKANew, mhMaxDailyAmntIKA,
                                      mhMaxDailyAmntIKANew, mhConstIKAAmnt, mhValueAmnt})
        input->SetValue(0);
    tbRelation->clear();
    tbParser->clear();
    cmbCode->setCurrentIndex(-1);
    cmbTableDef->setCurrentIndex(-1);
    // The show-all ticks are cleared as well, so the next rule read lists only current rules.
    for (QCheckBox *check :
         {chkConstIKAAmnt, chkShowAllPayOuts, chkShowAllPayIn, chkValue, chkParser, chkTable})
        check->setChecked(false);
    lbGeneral[0]->clear();
    lbGeneral[1]->clear();
    lbRelationPayInDescription->clear();
    // The history grids are emptied here; the term and link grids are emptied by the tab show
    // methods.
    ClearArray(*ceilings);
    ClearArray(*payOutRows);
    ClearArray(*payInRows);
}

bool frmRelations::Allowed(int letter) const
{
    // Checks one right letter against the rights read at `Load`.
    return shell::HasRight(UserRights, letter);
}

void frmRelations::UpdateRecordButtons()
{
    const bool empty = dDsList->IsEmpty();
    // `ApplyRecordRights` sets the new, edit and delete buttons from the rights and the emptiness
    // of the list. The lines below then narrow delete.
    shell::ApplyRecordRights(UserRights, empty, *cmdNew, *cmdEdit, *cmdDelete);
    // Delete and the general data act on the list's type: only while the card shows it. The
    // general data are edited under the edit right, as the rules of the other tabs are.
    const bool shown = RelationShown();
    cmdDelete->setEnabled(shown && Allowed(kDeleteLetter));
    cmdEditIKA->setEnabled(shown && Allowed(kEditLetter));
    // The first tab button works whenever any type is listed.
    cmdChangeTab[0]->setEnabled(!empty);
    SetRuleButtons();
}

// The buttons inside the tabs follow the rights as the record buttons do.
void frmRelations::SetRuleButtons()
{
    // A rule is added to the type the card shows, and changed or deleted while its tab shows it.
    const bool type = RelationShown();
    cmdNewPayOut->setEnabled(type && Allowed(kNewLetter));
    cmdNewPayIn->setEnabled(type && Allowed(kNewLetter));
    const bool payOuts = type && RuleShown(*payOutList, payOutShown_);
    cmdEditPayOut->setEnabled(payOuts && Allowed(kEditLetter));
    cmdDeletePayOut->setEnabled(payOuts && Allowed(kDeleteLetter));
    const bool payIns = type && RuleShown(*payInList, payInShown_);
    cmdEditPayIn->setEnabled(payIns && Allowed(kEditLetter));
    cmdDeletePayIn->setEnabled(payIns && Allowed(kDeleteLetter));
}

void frmRelations::LockRelationCard(bool locked)
{
    // A locked card uses the locked colour; an unlocked card uses the base colour of a default
    // line edit's palette.
    const QColor colour = locked ? LockedColour() : QLineEdit().palette().color(QPalette::Base);
    for (QLineEdit *text : {tbRelation, tbParser}) {
        text->setReadOnly(locked);
        Colour(text, colour);
    }
    for (QComboBox *combo : {cmbCode, cmbTableDef}) {
        combo->setEnabled(!locked);
        Colour(combo, colour);
    }
    for (shell::NumberInput *input : {mhMaxAmntIKA, mhMaxAmntIKANew, mhMaxDailyAmntIKA,
                                      mhMaxDailyAmntIKANew, mhConstIKAAmnt, mhValueAmnt}) {
        input->setReadOnly(locked);
        Colour(input, colour);
    }
    for (QCheckBox *check : {chkConstIKAAmnt, chkParser, chkTable, chkValue})
        check->setEnabled(!locked);
    // Each grid is paired with its model. A locked model refuses updates, and its background and
    // the grid both take the colour. The history editing grids are not in this list.
    const std::pair<QTableView *, shell::ArrayGridModel *> grids[] = {
        {tdbgRelationsPayIKAAmnts, ceilings},
        {tdbgRelationsPayOutTerms, payOutTerms},
        {tdbgRelationsPayInTerms, payInTerms},
        {tdbgRelationsPayInOut, payInLinks}};
    for (const auto &[grid, array] : grids) {
        array->SetAllowUpdate(!locked);
        array->SetBackground(colour);
        Colour(grid, colour);
    }
}

void frmRelations::SetCommandPanelMode(bool edit)
{
    // In edit mode the navigator and counts are hidden, so the list cannot be moved from the panel
    // while an edit lasts.
    lbRowsFrom->setVisible(!edit);
    dDsNavigator->setVisible(!edit);
    lbRows->setVisible(!edit);
    shell::ShowCommandButtons({cmdNew, cmdEdit, cmdDelete, cmdExit}, !edit);
    // Save and Cancel show only in edit mode, in place of New, Edit, Delete and Exit.
    shell::ShowCommandButtons({cmdSave, cmdCancel}, edit);
    // Back in browse the record buttons follow the rights again.
    if (!edit)
        UpdateRecordButtons();
}

QString frmRelations::BuildEditSnapshot() const
{
    QString snapshot;
    // Each value is followed by a comma.
    const auto add = [&snapshot](const QString &value) {
        snapshot += value;
        snapshot += QLatin1Char(',');
    };
    add(tbRelation->text());
    add(tbParser->text());
    add(cmbCode->currentText());
    add(cmbTableDef->currentText());
    for (const shell::NumberInput *input : {mhMaxAmntIKA, mhMaxAmntIKANew, mhMaxDailyAmntIKA,
                                            mhMaxDailyAmntIKANew, mhConstIKAAmnt, mhValueAmnt})
        add(input->text());
    add(chkConstIKAAmnt->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // At least 50 rows of every ceilings cell are included, so rows typed past the stored ones
    // also change the snapshot. For example, 3 stored rows give rows 0 to 49 of each cell, and 80
    // stored rows give all 80.
    const int rows = std::max(50, ceilings->StoredRows());
    for (int cell = 0; cell < ceilings->CellCount(); ++cell)
        for (int row = 0; row < rows; ++row)
            add(shell::GridCellText(ceilings->Cell(cell, row)));
    return snapshot;
}

// --- Rule lists and the stores -----------------------------------------------------------

std::optional<std::int64_t> frmRelations::FirstId(const shell::RecordList::Rows &rows)
{
    // The ID of the first of the read rows, or no value when none were read.
    if (rows.IsEmpty())
        return std::nullopt;
    return rows.Value(0, QStringLiteral("ID")).toInt();
}

void frmRelations::LoadPayOutRuleList()
{
    // Reads and then shows the current type's deduction list. A read error reaches the caller
    // before anything changes.
    ShowPayOutList(ReadPayOutList(CurrentRelationId));
}

void frmRelations::LoadPayInRuleList()
{
    // The same for the pay list, with the `plEdit` flag.
    ShowPayInList(ReadPayInList(CurrentRelationId, plEdit));
}

frmRelations::PayOutListRead frmRelations::ReadPayOutList(std::int64_t relationId) const
{
    PayOutListRead read;
    // The SQL depends on the show-all tick. The rows are read without being shown, and the terms
    // are read for the first row, or not at all when none were read.
    read.sql = PayOutRuleListSql(relationId, chkShowAllPayOuts->isChecked());
    read.rows = payOutList->ReadRows(read.sql);
    read.tab = ReadPayOutTab(FirstId(read.rows));
    return read;
}

frmRelations::PayInListRead frmRelations::ReadPayInList(std::int64_t relationId,
                                                        bool changing) const
{
    PayInListRead read;
    read.sql = PayInRuleListSql(relationId, chkShowAllPayIn->isChecked());
    read.rows = payInList->ReadRows(read.sql);
    // The pay tab is read for the first row, with that row's Code passed on for the formula code
    // list.
    read.tab = ReadPayInTab(relationId, FirstId(read.rows), changing,
                            read.rows.Value(0, QStringLiteral("Code")).toString());
    return read;
}

void frmRelations::ShowPayOutList(PayOutListRead read)
{
    {
        // `showingRules_` stays true while `ShowRows` runs, so the repositioned signals it emits
        // are ignored by `PayOutListRepositioned`. The rollback restores it even if `ShowRows`
        // throws.
        const QScopedValueRollback quiet(showingRules_, true);
        payOutList->ShowRows(read.sql, std::move(read.rows));
    }
    // During a rule edit only the list is refreshed; the tab keeps what the clerk is editing.
    if (!RuleEditInProgress)
        ShowPayOutTab(read.tab);
}

void frmRelations::ShowPayInList(PayInListRead read)
{
    {
        const QScopedValueRollback quiet(showingRules_, true);
        payInList->ShowRows(read.sql, std::move(read.rows));
    }
    if (!RuleEditInProgress)
        ShowPayInTab(read.tab);
}

void frmRelations::ShowAllRulesClicked(QCheckBox *box)
{
    try {
        // The tick that was clicked decides which list is read again.
        if (box == chkShowAllPayOuts)
            LoadPayOutRuleList();
        else
            LoadPayInRuleList();
    } catch (const std::exception &error) {
        // The list stays as it was, and so does the tick that asked for another.
        box->setChecked(!box->isChecked());
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("ο κατάλογος δεν άλλαξε"),
                             error))
            ReportError(box == chkShowAllPayOuts
                            ? QStringLiteral("frmRelations_chkShowAllPayOuts_Click")
                            : QStringLiteral("frmRelations_chkShowAllPayIn_Click"),
                        error);
    }
}

frmRelations::PayOutTabRead frmRelations::ReadPayOutTab(std::optional<std::int64_t> row) const
{
    PayOutTabRead read;
    // No row means empty terms.
    if (row)
        read.terms = ReadPayOutTerms(context_.AppDatabase, row);
    return read;
}

frmRelations::PayInTabRead frmRelations::ReadPayInTab(std::int64_t relationId,
                                                      std::optional<std::int64_t> row,
                                                      bool changing, const QString &ownCode) const
{
    db::Database &database = context_.AppDatabase;
    PayInTabRead read;
    // Terms and links are read only for a row. The formula codes are always read, since they
    // depend on the type and the rule's own code.
    if (row) {
        read.terms = ReadPayInTerms(database, row);
        read.links = ReadPayInDeductionLinks(database, relationId, row, changing);
    }
    read.codes = FormulaCodeEntries(database, relationId, changing, ownCode);
    return read;
}

// A row of a rule list that could not be read whole: the list goes back to the row the tab
// shows, and the clerk is told that the choice was not taken.
void frmRelations::RuleNotChosen(shell::RecordList &list, std::int64_t shown,
                                 const QString &notChosen, const QString &location,
                                 const std::exception &error)
{
    // A row no longer listed is shown no more: the tab shows none, and its commands wait.
    if (!list.ReturnTo(QStringLiteral("ID"), shown)) {
        // The list decides which tab is emptied. The pay tab also hides its formula box.
        if (&list == payOutList) {
            ClearPayOutTerms();
            payOutShown_ = 0;
        } else {
            fcPayInCompute->hide();
            ClearPayInTerms();
            ClearPayInDeductionLinks();
            payInShown_ = 0;
        }
        // The buttons now see no shown rule, so edit and delete wait.
        SetRuleButtons();
    }
    // The clerk is told, or the error is reported under this handler's location name.
    if (!shell::ToldBusy(messages_, windowTitle(), notChosen, error))
        ReportError(location, error);
}

void frmRelations::PayOutListRepositioned()
{
    // Ignored during a rule edit, while `ShowPayOutList` fills the list, and while `ReturnTo`
    // moves it back.
    if (RuleEditInProgress || showingRules_ || payOutList->Returning())
        return;
    // The read goes into a local value, so a failure reaches `RuleNotChosen` before the tab
    // changes.
    PayOutTabRead read;
    try {
        // Read before the tab changes: never one row in the list over another row's terms.
        read = ReadPayOutTab(CurrentId(*payOutList));
    } catch (const std::exception &error) {
        RuleNotChosen(*payOutList, payOutShown_, QStringLiteral("η επιλογή Κράτησης δεν άλλαξε"),
                      QStringLiteral("frmRelations_dDs_RelationsPayOut_Reposition"), error);
        return;
    }
    ShowPayOutTab(read);
}

void frmRelations::ShowPayOutTab(const PayOutTabRead &read)
{
    // Three cases. With no rows and no type shown, the terms and warnings are cleared. With no
    // rows for a shown type, every tab and the table view warn that the contract has no deductions
    // yet. With rows, the terms are shown and the warnings cleared.
    if (payOutList->IsEmpty() && !RelationShown()) {
        ClearPayOutTerms();
        for (QLabel *label : {lbInfoGeneral, lbInfoPayOut[1], lbInfoPayIn[1], lbGridInfo})
            label->clear();
    } else if (payOutList->IsEmpty()) {
        ClearPayOutTerms();
        lbInfoGeneral->setText(
            QStringLiteral("Προσοχή! Δεν έχει ολοκληρωθεί η καταχώρηση της Σύμβασης. Πρέπει "
                           "να εισάγετε Κρατήσεις στις επόμενες καρτέλες. (Ταμεία ΙΚΑ και "
                           "ΦΜΥ)"));
        lbInfoPayOut[1]->setText(
            QStringLiteral("Προσοχή! Δεν έχει ολοκληρωθεί η καταχώρηση της Σύμβασης. Πρέπει "
                           "να εισάγετε και Κρατήσεις. (Ταμεία ΙΚΑ και ΦΜΥ)"));
        lbInfoPayIn[1]->setText(
            QStringLiteral("Προσοχή! Δεν έχει ολοκληρωθεί η καταχώρηση της Σύμβασης. Πρέπει "
                           "να εισάγετε και Κρατήσεις στην Προηγούμενη Καρτέλα. (Ταμεία ΙΚΑ "
                           "και ΦΜΥ)"));
        // The table-view warning is built from four parts joined by line breaks.
        lbGridInfo->setText(
            QStringLiteral("Προσοχή! ") + QStringLiteral("\r\n") +
            QStringLiteral("Στην Σύμβαση που έχετε επιλέξει από τον παρακάτω πίνακα, δεν "
                           "έχει ολοκληρωθεί η καταχώρηση των Κρατήσεων.") +
            QStringLiteral("\r\n") +
            QStringLiteral("Πρέπει να εισάγετε και τις Κρατήσεις που θα έχει. (Ταμεία ΙΚΑ "
                           "και ΦΜΥ αν υπάρχουν)") +
            QStringLiteral("\r\n") +
            QStringLiteral("(Για να εισάγετε Κρατήσεις κάντε κλικ στο κουμπί 'Αλλαγή "
                           "Προβολής' και μετακινηθείτε στη καρτέλα 'Ρυθμίσεις "
                           "Κρατήσεων')"));
    } else {
        // Shows the terms that were read for this row.
        ShowArrayRows(*payOutTerms, read.terms);
        for (QLabel *label : {lbInfoGeneral, lbInfoPayOut[1], lbInfoPayIn[1], lbGridInfo})
            label->clear();
    }
    // The shown id is 0 for an empty list; `SetRuleButtons` compares it with the list's row.
    payOutShown_ = CurrentId(*payOutList).value_or(0);
    SetRuleButtons();
}

void frmRelations::PayInListRepositioned()
{
    // The same three guards as the deduction list.
    if (RuleEditInProgress || showingRules_ || payInList->Returning())
        return;
    PayInTabRead read;
    try {
        // Read before the tab changes: never one row's formula over another row's terms.
        read = ReadPayInTab(CurrentRelationId, CurrentId(*payInList), plEdit, OwnCode());
    } catch (const std::exception &error) {
        RuleNotChosen(*payInList, payInShown_, QStringLiteral("η επιλογή Αμοιβής δεν άλλαξε"),
                      QStringLiteral("frmRelations_dDs_RelationsPayIn_Reposition"), error);
        return;
    }
    // Shows what was read only once the read has succeeded.
    ShowPayInTab(read);
}

void frmRelations::ShowPayInTab(const PayInTabRead &read)
{
    // With no pay rules the formula box is hidden and the terms and links are emptied.
    if (payInList->IsEmpty()) {
        fcPayInCompute->hide();
        ClearPayInTerms();
        ClearPayInDeductionLinks();
    } else {
        fcPayInCompute->show();
        // The formula box is filled from the list's current row.
        LoadPayInComputation();
        ShowArrayRows(*payInTerms, read.terms);
        ShowArrayRows(*payInLinks, read.links);
    }
    payInShown_ = CurrentId(*payInList).value_or(0);
    SetRuleButtons();
    // The formula codes are refreshed in both cases.
    ShowFormulaCodes(read.codes);
}

void frmRelations::LoadPayInComputation()
{
    // Without a value, the formula controls keep what they showed.
    const auto box = ReadPayInComputation(*payInList);
    if (!box)
        return;
    lbRelationPayInDescription->setText(box->description);
    chkValue->setChecked(box->value);
    mhValueAmnt->SetValue(box->valueAmnt);
    chkParser->setChecked(box->parser);
    tbParser->setText(box->parserText);
    chkTable->setChecked(box->table);
    // A rule that is not computed from a table leaves no table selected.
    if (!box->table) {
        cmbTableDef->setCurrentIndex(-1);
        return;
    }
    // Selects the table whose item data equals the rule's table id. When no item matches, the
    // previous selection stays.
    for (int i = 0; i < cmbTableDef->count(); ++i)
        if (cmbTableDef->itemData(i).toLongLong() == box->tableId) {
            cmbTableDef->setCurrentIndex(i);
            return;
        }
}

QString frmRelations::OwnCode() const
{
    // The current pay rule's Code, or an empty string for an empty list. It is passed on to the
    // formula code reader.
    return payInList->IsEmpty() ? QString() : payInList->Field(QStringLiteral("Code")).toString();
}

void frmRelations::FillFormulaCodeList()
{
    // Reads and shows the formula codes for the shown type and the current pay rule.
    ShowFormulaCodes(
        FormulaCodeEntries(context_.AppDatabase, CurrentRelationId, plEdit, OwnCode()));
}

void frmRelations::ShowFormulaCodes(const std::vector<ListEntry> &codes)
{
    // The combo is cleared first, so codes are never appended twice; each code keeps its id as
    // item data.
    cmbCode->clear();
    for (const ListEntry &entry : codes)
        cmbCode->addItem(entry.text, QVariant::fromValue<qlonglong>(entry.id));
}

void frmRelations::LoadPayInDeductionLinks()
{
    // Calls the namespace-level function of the same name, qualified so this member does not call
    // itself. The links are loaded into the links model for the current pay rule, or for none when
    // the list is empty.
    contracts::LoadPayInDeductionLinks(context_.AppDatabase, CurrentRelationId,
                                       CurrentId(*payInList), plEdit, *payInLinks);
}

void frmRelations::ClearPayOutTerms()
{
    // Empties a term or link grid's model without touching the others.
    ClearArray(*payOutTerms);
}

void frmRelations::ClearPayInTerms()
{
    ClearArray(*payInTerms);
}

void frmRelations::ClearPayInDeductionLinks()
{
    ClearArray(*payInLinks);
}

QString frmRelations::PgPublicSql() const
{
    // The same SQL as the type list.
    return RelationsListSql();
}

QVariant frmRelations::GetUserRelationsPayIKAAmnts(const QVariant &bookmark, int column) const
{
    // Each of these getters passes a grid's bookmark and column straight to its model.
    return ceilings->Get(bookmark, column);
}

QVariant frmRelations::GetUserRelationsPayOut(const QVariant &bookmark, int column) const
{
    return payOutRows->Get(bookmark, column);
}

QVariant frmRelations::GetUserRelationsPayIn(const QVariant &bookmark, int column) const
{
    return payInRows->Get(bookmark, column);
}

QVariant frmRelations::GetUserRelationsPayOutTerms(const QVariant &bookmark, int column) const
{
    return payOutTerms->Get(bookmark, column);
}

QVariant frmRelations::GetUserRelationsPayInTerms(const QVariant &bookmark, int column) const
{
    return payInTerms->Get(bookmark, column);
}

QVariant frmRelations::GetUserRelationsPayInOut(const QVariant &bookmark, int column) const
{
    return payInLinks->Get(bookmark, column);
}

// --- Tabs, buttons, keys, help -------------------------------------------------------------

void frmRelations::ChangeTabClicked(int index)
{
    // Maps each button to its tab: 0 (next) to 1, 1 (previous) to 0, 2 (next) to 2 and 3
    // (previous) to 1. The target is enabled before switching because `TabChanged` disables every
    // tab except the current one.
    static const int kTargets[] = {1, 0, 2, 1};
    const int target = kTargets[index];
    ssNewEdit->setTabEnabled(target, true);
    ssNewEdit->setCurrentIndex(target);
}

void frmRelations::TabChanged(int tab)
{
    // Every other tab is disabled, so the tab buttons are the only way between tabs.
    for (int other = 0; other < ssNewEdit->count(); ++other)
        if (other != tab)
            ssNewEdit->setTabEnabled(other, false);
    switch (tab) {
    case 0:
        // The name field takes the focus only in edit mode; the rule tabs focus their preview
        // grids.
        if (EditMode)
            tbRelation->setFocus();
        break;
    case 1:
        tdbgRelationsPayOutPreview->setFocus();
        break;
    case 2:
        tdbgRelationsPayInPreview->setFocus();
        break;
    default:
        break;
    }
}

void frmRelations::EditClicked()
{
    if (!mdi_)
        return;
    // Sends the opposite view's shortcut: from the table view it sends the card key, and otherwise
    // the table key.
    int keyCode =
        mdi_->BrowseImage() == shell::kTableViewImage ? shell::kCardViewKey : shell::kTableViewKey;
    shell::GlobalShortcutKeys(*mdi_, keyCode);
}

void frmRelations::ExitClicked()
{
    // Closing runs `closeEvent`, which may refuse.
    close();
}

void frmRelations::ShowHelpText(QWidget *captionSource, QWidget *helpSource)
{
    // An empty caption or empty help leaves that line's text as it was, unlike Both routes, which
    // always overwrite.
    const QString caption = CaptionOf(captionSource);
    if (!caption.isEmpty())
        lbInfo[0]->setText(caption);
    const QString help = helpSource ? helpSource->property(kHelpText).toString() : QString();
    if (!help.isEmpty())
        lbInfo[1]->setText(help);
}

QString frmRelations::CeilingCaption(const QWidget *control) const
{
    // The old and new inputs share one caption per ceiling.
    if (control == mhMaxAmntIKA || control == mhMaxAmntIKANew)
        return QStringLiteral("Μέγιστος Μισθός Κρατήσεων");
    if (control == mhMaxDailyAmntIKA || control == mhMaxDailyAmntIKANew)
        return QStringLiteral("Μέγιστο Ημερομίσθιο Κρατήσεων");
    if (control == mhConstIKAAmnt)
        return QStringLiteral("Τεκμαρτός Μισθός");
    return QString();
}

void frmRelations::ClearControlHelp()
{
    lbInfo[0]->clear();
    lbInfo[1]->clear();
}

void frmRelations::ReportError(const QString &location, const std::exception &error)
{
    // Shows the exception with the window title and the handler's location name.
    shell::ShowException(messages_, windowTitle(), location, error);
}

bool frmRelations::event(QEvent *event)
{
    // When the window is placed in a frame, that frame's activation is hooked.
    if (event->type() == QEvent::ParentChange)
        WatchFrame();
    return QWidget::event(event);
}

void frmRelations::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WatchFrame();
    // If no activation has arrived by the time the window is shown, one is run from the event
    // loop. It is checked again at run time in case `aboutToActivate` came first.
    if (!FirstActivationDone)
        QTimer::singleShot(0, this, [this] {
            if (!FirstActivationDone)
                Activated();
        });
}

void frmRelations::closeEvent(QCloseEvent *event)
{
    // In edit mode with changes since the snapshot, the clerk must confirm. Refusing ignores the
    // close and keeps the window open.
    if (EditMode && BuildEditSnapshot() != EditSnapshot &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"))) {
        event->ignore();
        return;
    }
    event->accept();
    // `unloaded_` makes the main-window restore run only once, even if the close is accepted
    // again.
    if (unloaded_)
        return;
    unloaded_ = true;
    if (mdi_) {
        mdi_->SetEntryEnabled(kFileEntry, true);
        mdi_->RestoreAfterChangeDialog(kWindowName);
    }
}

std::vector<frmRelations::HelpRoute> frmRelations::HelpRoutes() const
{
    using enum HelpShown;
    // Each route gives the event, the control, how the help is shown, the caption source and the
    // help source. `RouteHelp` takes the first route that matches both event and control.
    std::vector<HelpRoute> routes = {
        {QEvent::Enter, lbSelection, Help, lbSelection, lbSelection},
        {QEvent::FocusIn, tbRelation, Help, lbRelation, tbRelation},
        // The formula's inputs show the caption of the box that turns them on.
        {QEvent::FocusIn, mhValueAmnt, Help, chkValue, mhValueAmnt},
        {QEvent::FocusIn, tbParser, Help, chkParser, tbParser},
        {QEvent::FocusIn, cmbCode, Help, chkParser, cmbCode},
        {QEvent::FocusIn, cmbTableDef, Help, chkTable, cmbTableDef},
        {QEvent::MouseButtonPress, lbRelation, Help, lbRelation, tbRelation},
        {QEvent::MouseButtonPress, fcPayInCompute, Help, fcPayInCompute, fcPayInCompute},
    };
    // The command bar, the tabs and the record commands clear the panel.
    for (const QObject *control :
         std::initializer_list<const QObject *>{sspCommand, ssNewEdit, ssNewEdit->tabBar(), cmdNew,
                                                cmdEdit, cmdSave, cmdCancel, cmdExit})
        routes.push_back({QEvent::Enter, control, Cleared});
    // These controls are their own caption and help source on mouse entry.
    for (QWidget *control : std::initializer_list<QWidget *>{
             cmdEditIKA, chkShowAllPayOuts, chkShowAllPayIn, chkValue, chkParser, chkTable,
             cmdAddSelected, cmdCheckParser, cmdCheckResult})
        routes.push_back({QEvent::Enter, control, Help, control, control});
    // The rule commands write their caption and help even when empty.
    for (QWidget *control :
         std::initializer_list<QWidget *>{cmdNewPayIn, cmdEditPayIn, cmdDeletePayIn, cmdNewPayOut,
                                          cmdEditPayOut, cmdDeletePayOut})
        routes.push_back({QEvent::Enter, control, Both, control, control});
    // The list is built again on each call.
    return routes;
}

bool frmRelations::RouteHelp(QEvent::Type event, const QObject *control)
{
    // A null control matches no route.
    if (!control)
        return false;
    // A linear scan of all the routes for each event the filter routes.
    for (const HelpRoute &route : HelpRoutes()) {
        if (route.event != event || route.control != control)
            continue;
        switch (route.shown) {
        case HelpShown::Cleared:
            ClearControlHelp();
            break;
        case HelpShown::Help:
            ShowHelpText(route.caption, route.help);
            break;
        case HelpShown::Both:
            lbInfo[0]->setText(CaptionOf(route.caption));
            // Both overwrites the two lines, even with empty text.
            lbInfo[1]->setText(route.help->property(kHelpText).toString());
            break;
        }
        // A matched route stops the filter's other handling of that event.
        return true;
    }
    return false;
}

bool frmRelations::eventFilter(QObject *watched, QEvent *event)
{
    // The control is null for watched objects that are not widgets, and the branches below check
    // it where needed.
    auto *control = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape clicks Exit in browse mode or Cancel in edit mode, whichever is visible, and only
        // if it is enabled. The key is always consumed.
        if (key->key() == Qt::Key_Escape) {
            QPushButton *button = cmdExit->isVisible() ? cmdExit : cmdCancel;
            if (button->isVisible() && button->isEnabled())
                button->click();
            return true;
        }
        // F1, PageUp and PageDown are swallowed while the card is shown.
        if (!ssNewEdit->isHidden() && (key->key() == Qt::Key_F1 || key->key() == Qt::Key_PageUp ||
                                       key->key() == Qt::Key_PageDown))
            return true;
        // A Return or Enter that is not an auto-repeat sends the card-view shortcut. The key still
        // passes on.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mdi_ &&
            !key->isAutoRepeat()) {
            int keyCode = shell::kCardViewKey;
            shell::GlobalShortcutKeys(*mdi_, keyCode);
        }
        break;
    }
    case QEvent::Enter:
        if (RouteHelp(QEvent::Enter, watched))
            break;
        // The term pictures show their own help under `lbTermsPayIn` as the caption. The tab
        // buttons, and grids that carry help, show their own help.
        if (auto *picture = qobject_cast<QToolButton *>(control);
            picture && picture->objectName().startsWith(QLatin1String("pbValue"))) {
            ShowHelpText(lbTermsPayIn, picture);
        } else if (control && control->objectName().startsWith(QLatin1String("cmdChangeTab"))) {
            ShowHelpText(control, control);
        } else if (qobject_cast<QTableView *>(control) && control->property(kHelpText).isValid()) {
            ShowHelpText(control, control);
        }
        break;
    case QEvent::FocusIn:
        if (RouteHelp(QEvent::FocusIn, watched))
            break;
        // A ceiling input shows its caption and its help property, overwriting both lines even
        // when that input has no help.
        if (const QString caption = CeilingCaption(control); !caption.isEmpty()) {
            lbInfo[0]->setText(caption);
            lbInfo[1]->setText(control->property(kHelpText).toString());
        } else if (qobject_cast<QTableView *>(control) && control->property(kHelpText).isValid()) {
            ShowHelpText(control, control);
        }
        break;
    case QEvent::FocusOut:
        // Leaving the name field in edit mode copies the name into both tab headings.
        if (control == tbRelation && EditMode) {
            lbGeneral[0]->setText(tbRelation->text());
            lbGeneral[1]->setText(tbRelation->text());
        } else if (control == mhMaxAmntIKA || control == mhMaxAmntIKANew) {
            // Leaving either monthly-ceiling input runs `MaxAmntLostFocus`, which is told whether
            // it was the new-insured input.
            MaxAmntLostFocus(control == mhMaxAmntIKANew);
        } else if (control == tbParser && EditMode) {
            // Leaving the formula field in edit mode trims it and turns it to upper case.
            tbParser->setText(tbParser->text().trimmed().toUpper());
        }
        break;
    case QEvent::MouseButtonPress:
        if (RouteHelp(QEvent::MouseButtonPress, watched))
            break;
        // A click on a ceilings label inside the ceilings box shows the caption and help of its
        // input.
        if (control && control->parentWidget() == fcMaxAmntIKA && qobject_cast<QLabel *>(control)) {
            const std::pair<const char *, QWidget *> boxes[] = {
                {"lbMaxAmntIKA", mhMaxAmntIKA},
                {"lbMaxDailyAmntIKA", mhMaxDailyAmntIKA},
                {"lbConstIKAAmnt", mhConstIKAAmnt}};
            for (const auto &[label, box] : boxes)
                if (control->objectName() == QLatin1String(label)) {
                    lbInfo[0]->setText(CeilingCaption(box));
                    lbInfo[1]->setText(box->property(kHelpText).toString());
                }
        } else if (control == lbPayIKAAmnts) {
            // The history label shows its own text and clears the help line.
            lbInfo[0]->setText(lbPayIKAAmnts->text());
            lbInfo[1]->clear();
        } else if (auto *symbol = qobject_cast<QLabel *>(control);
                   symbol && symbol != lbSymbols[0] &&
                   symbol->objectName().startsWith(QLatin1String("lbSymbols"))) {
            // A disabled symbol label puts nothing into the selection.
            if (symbol->isEnabled())
                lbSelection->setText(symbol->text());
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // The table view's warning line is shown and hidden with the table view.
        if (control == tdbg)
            lbGridInfo->setVisible(!tdbg->isHidden());
        break;
    default:
        break;
    }
    // Unless consumed above, the event goes on to its target through the base filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace contracts
