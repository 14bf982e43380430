#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QColor;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace shell {
class MessageService;
class frmMdi;
} // namespace shell

// The controls the file-tool windows share: bold frames of normal-weight controls, the lists of
// employees with check boxes and the panels that cover the window while such a list is open.
namespace filetools {

// A frame with a bold title; what it holds is made of the normal weight by Plain.
QGroupBox *BoldFrame(const char *name, const QString &title);

// The widget in the normal weight, whatever its frame's.
template <typename T> T *Plain(T *widget)
{
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
    return widget;
}

void SetBold(QWidget *widget, bool bold);

QLabel *PlainLabel(const char *name, const QString &text, bool wrap = false);
// A list as wide as its entries, at least `minimumWidth`, of the normal weight.
QComboBox *PlainCombo(const char *name, int minimumWidth);
// A command button of the normal weight.
QPushButton *PlainButton(const char *name, const QString &text);

// Text and button text in `colour`.
void SetTextColour(QWidget *widget, const QColor &colour);

// True for an http(s) address only: a setting may hold anything.
bool IsWebAddress(const QString &address);

// An unticked entry of a list with check boxes, carrying `data`.
QListWidgetItem *AddCheckItem(QListWidget *list, const QString &text, const QVariant &data);

// One unticked entry per item (its `text`, carrying its `employeeId`).
template <typename Item> void AddCheckItems(QListWidget *list, const std::vector<Item> &items)
{
    for (const Item &entry : items)
        AddCheckItem(list, entry.text, static_cast<qlonglong>(entry.employeeId));
}

// The employee button is bold while a chosen subset waits in the list. Then true: the button is
// plain again and the list's first entry current, for the panel to show the list as it was.
bool ReopenChosenSubset(QPushButton &button, QListWidget &list);
// Empties the list before it is filled anew; the employee button goes plain.
void ClearChosenSubset(QPushButton &button, QListWidget &list);
// As the list closes, its button turns bold when an entry is ticked: a subset is chosen.
void MarkChosenSubset(QPushButton &button, const QListWidget &list);

// The ids of the ticked entries, in list order.
std::vector<std::int64_t> CheckedIds(const QListWidget &list);

// A list with "Επιλογή Όλων", "Μηδενισμός" and "Κλείσιμο" in a bold frame that covers
// `window`; hidden until shown by SetCoveringPanel. Its first two buttons tick and untick all.
struct ListPanel {
    QGroupBox *panel = nullptr;
    QListWidget *list = nullptr;
    QPushButton *selectAll = nullptr;
    QPushButton *clear = nullptr;
    QPushButton *close = nullptr;
};
struct ListPanelNames {
    const char *panel;
    const char *list;
    const char *selectAll;
    const char *clear;
    const char *close;
};
ListPanel MakeListPanel(QWidget *window, const ListPanelNames &names, const QString &title);

// Shows (or hides) a covering panel over its whole window, its close button the default;
// `focus`, when given, takes the focus as the panel shows.
void SetCoveringPanel(QWidget &panel, QPushButton &close, bool hide, QWidget *focus = nullptr);
// Fits a covering panel to its window again after a resize.
void FitCoveringPanel(QWidget &panel);

// Alt with a key runs the main window's shortcut; true when that took the key.
bool TakeAltShortcut(shell::frmMdi *mainWindow, const QKeyEvent &key);

} // namespace filetools
