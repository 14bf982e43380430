#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace people {

// How a card control is filled from its stored column, and which value the save takes from it.
enum class LoadRule {
    Text,         // a text box: the stored text untrimmed, Null as ""
    ComboText,    // an editable combo: its text, whether or not an entry holds it
    Date,         // a date input: empty when the column holds no date
    Number,       // a number input: Null as 0
    Check,        // a check box: ticked for a stored true (-1)
    Entry,        // a drop-down list: the entry with exactly the stored text, else none
    EntryOrFirst, // as Entry, but the first (empty) entry when none matches
    Code,         // the bank list: the last entry whose code equals the stored number (Null 0)
};

// One column of the person row and the card control that shows it.
struct TeacherField {
    const char *column;  // as the save writes it
    const char *control; // the control's object name
    LoadRule rule;
    int maxLength; // text boxes: the most characters; 0 otherwise
};

// The card's columns in the order in which the save writes them (and the snapshot reads them).
const std::vector<TeacherField> &TeacherFields();

// The free fields: row n of the free-fields grid is stored in the column "Free" + n.
inline constexpr int kFreeFieldCount = 20;
QString FreeFieldColumn(int row);

// --- Fixed entries of the card's lists ------------------------------------------------------

QStringList SexEntries();          // "", "Άνδρας", "Γυναίκα"
QStringList FamilyStatusEntries(); // "", "Άγαμος/η", ...
QStringList IdCardTypeEntries();   // "" and the eleven identity documents
QStringList TechnicalEducationEntries();
QStringList AdditionalSkillsEntries();
QStringList MKlimEntries();         // "", "18" down to "1"
QStringList MKlimCategoryEntries(); // "", "ΔΕ", ...
QStringList CompanyExtraGradeEntries();

// The heading of the card's tabs: surname, name and father's name as typed, each but the surname
// only when not blank, and the registry number in brackets.
QString TeacherHeading(const QString &surName, const QString &name, const QString &fathersName,
                       const QString &regNo);

} // namespace people
