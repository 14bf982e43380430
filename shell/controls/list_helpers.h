#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QVariant>
#include <cstdint>

class QComboBox;
class QListWidget;
class QWidget;

namespace shell {

// Selects or clears every entry of a list (ticks or unticks it in a list with check boxes),
// then makes the first entry current.
void SetAllListItemsSelected(QListWidget &list, bool selected);

// True when an entry of the list is selected (ticked, in a list with check boxes).
bool AnyListItemSelected(const QListWidget &list);

// The index of the first entry whose item data is `value`; -1 when no entry has it.
int ComboIndexOfItemData(const QComboBox &combo, std::int64_t value);

// Fills a combo from a query: an optional blank entry (item data 0), then one entry per row
// made of the non-null `displayFields` (names separated by ",") joined with `separator`, with the
// row's `idField` as item data. No entry is current afterwards. A read that fails throws with the
// combo as it was.
void FillComboFromTable(QComboBox &combo, db::Database &database, const QString &sql, bool addBlank,
                        const QString &separator, const QString &idField,
                        const QString &displayFields, const db::Params &params = {});

// The payroll-bank combo `cmbBankCode` of a window: the prompt and the banks with their codes.
void FillBankCombo(QWidget &window);

// Bookmarks of the grids whose rows live in the window's own arrays: a row number as text, and
// a null value before the first or after the last row.
QVariant MakeBookmark(int index);
// -1 (forward) or `rowCount` (backward) for a null bookmark; -9999 for a row outside the grid.
int IndexFromBookmark(const QVariant &bookmark, bool readPriorRows, int rowCount);
// The bookmark `offset` rows away; null outside the grid.
QVariant GetRelativeBookmark(const QVariant &bookmark, int offset, int rowCount);

} // namespace shell
