/*
 * Builds the controls the file-tool windows share and keeps the state of their employee lists.
 * Frames are bold, and Plain resets their contents to normal weight, since a child takes its
 * parent's font. MakeListPanel makes a hidden panel over the window; SetCoveringPanel shows or
 * hides it, and FitCoveringPanel refits it after a resize. A bold employee button marks a chosen
 * subset; the three subset functions move that mark, and CheckedIds reads back the ids that
 * AddCheckItem stored.
 */
#include "files/common/tool_widgets.h"

#include "platform/db/error.h"
#include "shell/controls/command_button.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/named_widget.h"
#include "shell/main_window.h"
#include "shell/messages/error_box.h"
#include "shell/window_coordination.h"

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace filetools {

namespace {

// The inset on each side: a 600 by 400 window gives a panel at (8, 8) of 584 by 384.
constexpr int kPanelMargin = 8;

} // namespace

QGroupBox *BoldFrame(const char *name, const QString &title)
{
    auto *frame = shell::Named(new QGroupBox(title), name);
    SetBold(frame, true);
    return frame;
}

void SetBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

QLabel *PlainLabel(const char *name, const QString &text, bool wrap)
{
    // Plain undoes the bold a label would otherwise take from a BoldFrame around it.
    auto *label = Plain(shell::Named(new QLabel(text), name));
    label->setWordWrap(wrap);
    return label;
}

QComboBox *PlainCombo(const char *name, int minimumWidth)
{
    auto *combo = Plain(shell::Named(new QComboBox, name));
    combo->setMinimumWidth(minimumWidth);
    // The box widens to its longest entry but never goes below minimumWidth.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QPushButton *PlainButton(const char *name, const QString &text)
{
    return Plain(shell::CommandButton(QString::fromLatin1(name), text));
}

void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    // WindowText colours labels and ButtonText colours buttons, so one call serves both.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

bool IsWebAddress(const QString &address)
{
    // Spaces around the address are ignored. Strict parsing leaves a malformed address invalid,
    // and only the two web schemes pass.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QListWidgetItem *AddCheckItem(QListWidget *list, const QString &text, const QVariant &data)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a check state is what makes the check box appear in the entry.
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, data);
    return item;
}

bool ReopenChosenSubset(QPushButton &button, QListWidget &list)
{
    // A plain button means no subset is waiting: nothing changes and false is returned.
    if (!button.font().bold())
        return false;
    SetBold(&button, false);
    // NoUpdate moves the current row without touching the selection the list kept.
    list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
    return true;
}

void ClearChosenSubset(QPushButton &button, QListWidget &list)
{
    list.clear();
    SetBold(&button, false);
}

void MarkChosenSubset(QPushButton &button, const QListWidget &list)
{
    SetBold(&button, shell::AnyListItemSelected(list));
}

std::vector<std::int64_t> CheckedIds(const QListWidget &list)
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            ids.push_back(list.item(i)->data(Qt::UserRole).toLongLong());
    return ids;
}

ListPanel MakeListPanel(QWidget *window, const ListPanelNames &names, const QString &title)
{
    ListPanel made;
    made.panel = BoldFrame(names.panel, title);
    auto *column = new QVBoxLayout(made.panel);
    made.list = Plain(shell::Named(new QListWidget, names.list));
    column->addWidget(made.list, 1);
    made.selectAll = PlainButton(names.selectAll, QStringLiteral("Επιλογή Όλων"));
    made.clear = PlainButton(names.clear, QStringLiteral("Μηδενισμός"));
    made.close = PlainButton(names.close, QStringLiteral("Κλείσιμο"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(made.selectAll);
    buttons->addWidget(made.clear);
    buttons->addStretch();
    buttons->addWidget(made.close);
    column->addLayout(buttons);
    QListWidget *list = made.list;
    // The list is the connection's context, so the connection ends when the list is destroyed.
    QObject::connect(made.selectAll, &QPushButton::clicked, list,
                     [list] { shell::SetAllListItemsSelected(*list, true); });
    QObject::connect(made.clear, &QPushButton::clicked, list,
                     [list] { shell::SetAllListItemsSelected(*list, false); });
    // Outside the window's layout: the panel covers the window, whatever the list holds.
    made.panel->setParent(window);
    // Filling its background keeps the window's controls from showing through the panel.
    made.panel->setAutoFillBackground(true);
    made.panel->hide();
    return made;
}

void SetCoveringPanel(QWidget &panel, QPushButton &close, bool hide, QWidget *focus)
{
    // Fitting and raising the panel before showing it puts it over every sibling, at the window's
    // current size.
    FitCoveringPanel(panel);
    panel.raise();
    panel.setVisible(!hide);
    panel.setEnabled(!hide);
    // As the default button, close takes Enter while the panel shows.
    close.setDefault(!hide);
    if (!hide && focus)
        focus->setFocus();
}

void FitCoveringPanel(QWidget &panel)
{
    if (QWidget *window = panel.parentWidget())
        panel.setGeometry(
            window->rect().adjusted(kPanelMargin, kPanelMargin, -kPanelMargin, -kPanelMargin));
}

bool TakeAltShortcut(shell::frmMdi *mainWindow, const QKeyEvent &key)
{
    // Only Alt on its own is passed on, not Alt together with Shift or Control.
    if (!mainWindow || key.modifiers() != Qt::AltModifier)
        return false;
    int code = key.key();
    shell::GlobalShortcutKeys(*mainWindow, code);
    // The key counts as taken when GlobalShortcutKeys has set `code` to 0.
    return code == 0;
}

} // namespace filetools
