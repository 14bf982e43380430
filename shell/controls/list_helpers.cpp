/*
 * Small helpers for Qt list and combo widgets and for row-number bookmarks. The list functions
 * treat an entry that has a check state as chosen by its tick, and any other entry as chosen by
 * its selection. The combo functions fill combos from a query or a fixed table and find entries by
 * integer item data. The bookmark functions turn row numbers into text and back, and
 * GetRelativeBookmark builds on IndexFromBookmark.
 */
#include "shell/controls/list_helpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <cmath>

namespace shell {

namespace {

// An entry with a check box is chosen by its tick, any other by its selection.
bool Checkable(const QListWidgetItem &item)
{
    // Any check state set, even Unchecked, makes the entry a check entry.
    return item.data(Qt::CheckStateRole).isValid();
}

bool IsSelected(const QListWidgetItem &item)
{
    return Checkable(item) ? item.checkState() == Qt::Checked : item.isSelected();
}

} // namespace

void SetAllListItemsSelected(QListWidget &list, bool selected)
{
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem *item = list.item(i);
        if (Checkable(*item))
            item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        else
            item->setSelected(selected);
    }
    // NoUpdate makes row 0 current without touching the selection just set; an empty list is left
    // alone.
    if (list.count() > 0)
        list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

bool AnyListItemSelected(const QListWidget &list)
{
    for (int i = 0; i < list.count(); ++i)
        if (IsSelected(*list.item(i)))
            return true;
    return false;
}

int ComboIndexOfItemData(const QComboBox &combo, std::int64_t value)
{
    for (int i = 0; i < combo.count(); ++i) {
        const QVariant data = combo.itemData(i);
        // Entries without item data are skipped, so an entry added with no data never matches 0.
        if (data.isValid() && data.toLongLong() == value)
            return i;
    }
    return -1;
}

void FillComboFromTable(QComboBox &combo, db::Database &database, const QString &sql, bool addBlank,
                        const QString &separator, const QString &idField,
                        const QString &displayFields, const db::Params &params)
{
    const QStringList fields = displayFields.trimmed().split(QLatin1Char(','));
    // Read before the list changes: a read that fails leaves the list as it was.
    db::Recordset rs = database.Query(sql, params);
    // Signals stay blocked until the function returns, so the clearing, the additions and the
    // final setCurrentIndex(-1) emit no index changes.
    const QSignalBlocker blocker(combo);
    combo.clear();
    if (addBlank)
        combo.addItem(QString(), QVariant::fromValue<qlonglong>(0));
    for (; !rs.Eof(); rs.MoveNext()) {
        QString text;
        for (const QString &field : fields) {
            const db::Value value = rs.Field(field);
            if (value.isNull())
                continue;
            // A separator goes in only after some non-blank text, so null fields leave no stray
            // separator: fields a, b and c with b null give a, the separator, then c.
            if (!text.trimmed().isEmpty())
                text += separator;
            text += value.toString().trimmed();
        }
        combo.addItem(text);
        // Without idField the entries get no item data.
        if (!idField.isEmpty())
            combo.setItemData(combo.count() - 1,
                              QVariant::fromValue<qlonglong>(rs.Field(idField).toInt()));
    }
    combo.setCurrentIndex(-1);
}

void FillBankCombo(QWidget &window)
{
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("cmbBankCode"));
    // A window without that combo is left unchanged.
    if (!combo)
        return;
    static const struct {
        const char *name;
        int code;
    } kBanks[] = {{"- Επιλέξτε Τράπεζα Μισθοδοσίας -", 0},
                  {"Alpha Bank", 5},
                  {"EFG Eurobank Εργασίας", 2},
                  {"Τράπεζα Πειραιώς", 3},
                  {"Εθνική Τράπεζα της Ελλάδος", 7}};
    combo->clear();
    for (const auto &bank : kBanks)
        combo->addItem(QString::fromUtf8(bank.name), QVariant::fromValue<qlonglong>(bank.code));
    // The prompt entry, with code 0, is current afterwards.
    combo->setCurrentIndex(0);
}

QVariant MakeBookmark(int index)
{
    return QString::number(index);
}

int IndexFromBookmark(const QVariant &bookmark, bool readPriorRows, int rowCount)
{
    // A null or invalid bookmark stands before the first row when reading forward (-1), or after
    // the last when reading backward (rowCount), so one step from it lands on the first or the
    // last row.
    if (bookmark.isNull() || !bookmark.isValid())
        return readPriorRows ? rowCount : -1;
    static const QRegularExpression kLeadingNumber(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = kLeadingNumber.match(bookmark.toString());
    // Only a leading number counts: "3abc" reads as 3, and text with no leading number reads as 0.
    const double number = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
    // Under the default rounding mode, "2.5" gives 2 and "3.5" gives 4.
    const double row = std::nearbyint(number); // halves to even
    if (row >= rowCount || row < 0)
        return -9999;
    return int(row);
}

QVariant GetRelativeBookmark(const QVariant &bookmark, int offset, int rowCount)
{
    // With rowCount 5, a null bookmark and offset -1 give 5 - 1 = 4, the last row, while offset 1
    // gives -1 + 1 = 0. Bookmark "4" with offset 1 gives 5, which is outside the grid, so the
    // result is null.
    const int row = IndexFromBookmark(bookmark, offset < 0, rowCount) + offset;
    if (row >= rowCount || row < 0)
        return {};
    return MakeBookmark(row);
}

} // namespace shell
