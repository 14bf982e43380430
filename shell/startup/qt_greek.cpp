/*
 * Gives Qt's built-in widgets Greek texts through a translator that lives in code rather than in a
 * loaded translation file. A fixed table pairs each Qt translation context and source text with
 * its Greek text. TextIndex builds a hash from it once, on first use, keyed by context, a 0x04
 * byte and source. The installed translator and QtGreekText both look up that one index, so the
 * tests see exactly what a dialog would get. Pairs not in the table return a null result, and Qt
 * then falls back to its own source text.
 */
#include "shell/startup/qt_greek.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include <cstring>

namespace shell {

namespace {

// One table entry. context is the class name Qt passes as the translation context. source must
// match Qt's text byte for byte, including '&' mnemonic marks, "%1" placeholders, trailing spaces
// and "\n" breaks, or the lookup misses. greek is a null-terminated UTF-16 literal read straight
// by QString::fromUtf16.
struct QtText {
    const char *context;
    const char *source;
    const char16_t *greek;
};

// Qt ships no Greek texts for its dialogs; these are ours, keyed as Qt asks for them.
constexpr QtText kQtTexts[] = {
    {"QAbstractFileIconProvider", "Alias", u"Ψευδώνυμο"},
    {"QAbstractFileIconProvider", "Drive", u"Μονάδα δίσκου"},
    {"QAbstractFileIconProvider", "File", u"Αρχείο"},
    {"QAbstractFileIconProvider", "File Folder", u"Φάκελος αρχείων"},
    {"QAbstractFileIconProvider", "Folder", u"Φάκελος"},
    {"QAbstractFileIconProvider", "Shortcut", u"Συντόμευση"},
    {"QAbstractFileIconProvider", "Unknown", u"Άγνωστο"},
    {"QDialogButtonBox", "OK", u"OK"},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     u"%1\nΟ φάκελος δεν βρέθηκε.\nΠαρακαλώ ελέγξτε ότι δώσατε το σωστό όνομα φακέλου."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     u"%1\nΤο αρχείο δεν βρέθηκε.\nΠαρακαλώ ελέγξτε ότι δώσατε το σωστό όνομα αρχείου."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
     u"Το %1 υπάρχει ήδη.\nΘέλετε να αντικατασταθεί;"},
    {"QFileDialog", "&Choose", u"&Επιλογή"},
    {"QFileDialog", "&Delete", u"&Διαγραφή"},
    {"QFileDialog", "&New Folder", u"&Νέος φάκελος"},
    {"QFileDialog", "&Open", u"Ά&νοιγμα"},
    {"QFileDialog", "&Rename", u"&Μετονομασία"},
    {"QFileDialog", "&Save", u"&Αποθήκευση"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     u"Το '%1' προστατεύεται από εγγραφή.\nΝα διαγραφεί παρ' όλα αυτά;"},
    {"QFileDialog", "All Files (*)", u"Όλα τα αρχεία (*)"},
    {"QFileDialog", "All files (*)", u"Όλα τα αρχεία (*)"},
    {"QFileDialog", "Are you sure you want to delete '%1'?",
     u"Είσαστε βέβαιοι ότι θέλετε να διαγράψετε το '%1';"},
    {"QFileDialog", "Back", u"Πίσω"},
    {"QFileDialog", "Change to detail view mode", u"Προβολή λεπτομερειών"},
    {"QFileDialog", "Change to list view mode", u"Προβολή λίστας"},
    {"QFileDialog", "Could not delete directory.", u"Ο φάκελος δεν μπόρεσε να διαγραφεί."},
    {"QFileDialog", "Create New Folder", u"Δημιουργία νέου φακέλου"},
    {"QFileDialog", "Create a New Folder", u"Δημιουργία νέου φακέλου"},
    {"QFileDialog", "Delete", u"Διαγραφή"},
    {"QFileDialog", "Detail View", u"Προβολή λεπτομερειών"},
    {"QFileDialog", "Directories", u"Φάκελοι"},
    {"QFileDialog", "Directory:", u"Φάκελος:"},
    {"QFileDialog", "File &name:", u"Ό&νομα αρχείου:"},
    {"QFileDialog", "Files", u"Αρχεία"},
    {"QFileDialog", "Files of type:", u"Αρχεία τύπου:"},
    {"QFileDialog", "Find Directory", u"Εύρεση φακέλου"},
    {"QFileDialog", "Forward", u"Εμπρός"},
    {"QFileDialog", "Go back", u"Μετάβαση πίσω"},
    {"QFileDialog", "Go forward", u"Μετάβαση εμπρός"},
    {"QFileDialog", "Go to the parent directory", u"Μετάβαση στον γονικό φάκελο"},
    {"QFileDialog", "List View", u"Προβολή λίστας"},
    {"QFileDialog", "List of places and bookmarks", u"Λίστα θέσεων και σελιδοδεικτών"},
    {"QFileDialog", "Look in:", u"Αναζήτηση σε:"},
    {"QFileDialog", "New Folder", u"Νέος φάκελος"},
    {"QFileDialog", "Open", u"Άνοιγμα"},
    {"QFileDialog", "Parent Directory", u"Γονικός φάκελος"},
    {"QFileDialog", "Recent Places", u"Πρόσφατες θέσεις"},
    {"QFileDialog", "Remove", u"Αφαίρεση"},
    {"QFileDialog", "Save As", u"Αποθήκευση ως"},
    {"QFileDialog", "Show ", u"Εμφάνιση "},
    {"QFileDialog", "Show &hidden files", u"Εμφάνιση &κρυφών αρχείων"},
    {"QFileDialog", "Sidebar", u"Πλευρική στήλη"},
    {"QFileSystemModel", "Computer", u"Υπολογιστής"},
    {"QFileSystemModel", "Date Modified", u"Ημερομηνία τροποποίησης"},
    {"QFileSystemModel", "Kind", u"Είδος"},
    {"QFileSystemModel", "My Computer", u"Ο υπολογιστής μου"},
    {"QFileSystemModel", "Name", u"Όνομα"},
    {"QFileSystemModel", "Size", u"Μέγεθος"},
    {"QFileSystemModel", "Type", u"Τύπος"},
    {"QGnomeTheme", "&Cancel", u"&Άκυρο"},
    {"QGnomeTheme", "&Close", u"&Κλείσιμο"},
    {"QGnomeTheme", "&OK", u"&OK"},
    {"QGnomeTheme", "&Save", u"&Αποθήκευση"},
    {"QGnomeTheme", "Close without Saving", u"Κλείσιμο χωρίς αποθήκευση"},
    {"QLineEdit", "&Copy", u"Α&ντιγραφή"},
    {"QLineEdit", "&Paste", u"&Επικόλληση"},
    {"QLineEdit", "&Redo", u"Ακύρωση α&ναίρεσης"},
    {"QLineEdit", "&Undo", u"&Αναίρεση"},
    {"QLineEdit", "Cu&t", u"Απο&κοπή"},
    {"QLineEdit", "Delete", u"Διαγραφή"},
    {"QLineEdit", "Select All", u"Επιλογή όλων"},
    {"QMessageBox", "Hide Details...", u"Απόκρυψη λεπτομερειών..."},
    {"QMessageBox", "Show Details...", u"Εμφάνιση λεπτομερειών..."},
    {"QPageSetupWidget", "Custom", u"Προσαρμοσμένο"},
    {"QPageSetupWidget", "Form", u"Φόρμα"},
    {"QPageSetupWidget", "Height:", u"Ύψος:"},
    {"QPageSetupWidget", "Inches (in)", u"Ίντσες (in)"},
    {"QPageSetupWidget", "Landscape", u"Οριζόντια"},
    {"QPageSetupWidget", "Margins", u"Περιθώρια"},
    {"QPageSetupWidget", "Millimeters (mm)", u"Χιλιοστά (mm)"},
    {"QPageSetupWidget", "Orientation", u"Προσανατολισμός"},
    {"QPageSetupWidget", "Page Layout", u"Διάταξη σελίδας"},
    {"QPageSetupWidget", "Page order:", u"Σειρά σελίδων:"},
    {"QPageSetupWidget", "Page size:", u"Μέγεθος σελίδας:"},
    {"QPageSetupWidget", "Pages per sheet:", u"Σελίδες ανά φύλλο:"},
    {"QPageSetupWidget", "Paper", u"Χαρτί"},
    {"QPageSetupWidget", "Paper source:", u"Τροφοδοσία χαρτιού:"},
    {"QPageSetupWidget", "Points (pt)", u"Στιγμές (pt)"},
    {"QPageSetupWidget", "Portrait", u"Κατακόρυφα"},
    {"QPageSetupWidget", "Reverse landscape", u"Αντίστροφα οριζόντια"},
    {"QPageSetupWidget", "Reverse portrait", u"Αντίστροφα κατακόρυφα"},
    {"QPageSetupWidget", "Width:", u"Πλάτος:"},
    {"QPageSetupWidget", "bottom margin", u"κάτω περιθώριο"},
    {"QPageSetupWidget", "in", u"ίντσες"},
    {"QPageSetupWidget", "left margin", u"αριστερό περιθώριο"},
    {"QPageSetupWidget", "right margin", u"δεξί περιθώριο"},
    {"QPageSetupWidget", "top margin", u"πάνω περιθώριο"},
    {"QPlatformTheme", "&No", u"&Όχι"},
    {"QPlatformTheme", "&Yes", u"&Ναι"},
    {"QPlatformTheme", "Abort", u"Διακοπή"},
    {"QPlatformTheme", "Apply", u"Εφαρμογή"},
    {"QPlatformTheme", "Cancel", u"Άκυρο"},
    {"QPlatformTheme", "Close", u"Κλείσιμο"},
    {"QPlatformTheme", "Discard", u"Απόρριψη"},
    {"QPlatformTheme", "Help", u"Βοήθεια"},
    {"QPlatformTheme", "Ignore", u"Παράβλεψη"},
    {"QPlatformTheme", "N&o to All", u"Ό&χι σε όλα"},
    {"QPlatformTheme", "OK", u"OK"},
    {"QPlatformTheme", "Open", u"Άνοιγμα"},
    {"QPlatformTheme", "Reset", u"Επαναφορά"},
    {"QPlatformTheme", "Restore Defaults", u"Προεπιλογές"},
    {"QPlatformTheme", "Retry", u"Επανάληψη"},
    {"QPlatformTheme", "Save", u"Αποθήκευση"},
    {"QPlatformTheme", "Save All", u"Αποθήκευση όλων"},
    {"QPlatformTheme", "Yes to &All", u"Ναι σε ό&λα"},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?",
     u"Το %1 υπάρχει ήδη.\nΘέλετε να αντικατασταθεί;"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
     "define ranges and make sure ranges do not intersect with each other.",
     u"Το %1 δεν είναι γραμμένο σωστά. Χωρίστε τις περιοχές και τις σελίδες με ',', ορίστε "
     u"περιοχές με '-' και φροντίστε οι περιοχές να μην επικαλύπτονται."},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     u"Το %1 είναι φάκελος.\nΠαρακαλώ επιλέξτε άλλο όνομα αρχείου."},
    {"QPrintDialog", "&Options <<", u"&Επιλογές <<"},
    {"QPrintDialog", "&Options >>", u"&Επιλογές >>"},
    {"QPrintDialog", "&Print", u"&Εκτύπωση"},
    {"QPrintDialog", "All Pages", u"Όλες οι σελίδες"},
    {"QPrintDialog", "Bottom to Top, Left to Right",
     u"Από κάτω προς τα πάνω, από αριστερά προς τα δεξιά"},
    {"QPrintDialog", "Bottom to Top, Right to Left",
     u"Από κάτω προς τα πάνω, από δεξιά προς τα αριστερά"},
    {"QPrintDialog", "Duplex Settings Conflicts", u"Σύγκρουση ρυθμίσεων διπλής όψης"},
    {"QPrintDialog", "Even Pages", u"Ζυγές σελίδες"},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     u"Στο αρχείο %1 δεν επιτρέπεται η εγγραφή.\nΠαρακαλώ επιλέξτε άλλο όνομα αρχείου."},
    {"QPrintDialog", "Invalid Pages Definition", u"Μη έγκυρος ορισμός σελίδων"},
    {"QPrintDialog", "Left to Right, Bottom to Top",
     u"Από αριστερά προς τα δεξιά, από κάτω προς τα πάνω"},
    {"QPrintDialog", "Left to Right, Top to Bottom",
     u"Από αριστερά προς τα δεξιά, από πάνω προς τα κάτω"},
    {"QPrintDialog", "Local file", u"Τοπικό αρχείο"},
    {"QPrintDialog", "Odd Pages", u"Μονές σελίδες"},
    {"QPrintDialog",
     "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one of those "
     "options off.",
     u"Οι επιλογές 'Σελίδες ανά φύλλο' και 'Σύνολο σελίδων' δεν μπορούν να χρησιμοποιηθούν "
     u"μαζί.\nΠαρακαλώ απενεργοποιήστε τη μία."},
    {"QPrintDialog", "Print", u"Εκτύπωση"},
    {"QPrintDialog", "Print To File ...", u"Εκτύπωση σε αρχείο ..."},
    {"QPrintDialog", "Print to File (PDF)", u"Εκτύπωση σε αρχείο (PDF)"},
    {"QPrintDialog", "Right to Left, Bottom to Top",
     u"Από δεξιά προς τα αριστερά, από κάτω προς τα πάνω"},
    {"QPrintDialog", "Right to Left, Top to Bottom",
     u"Από δεξιά προς τα αριστερά, από πάνω προς τα κάτω"},
    {"QPrintDialog", "The 'From' value cannot be greater than the 'To' value.",
     u"Η τιμή 'Από' δεν μπορεί να είναι μεγαλύτερη από την τιμή 'Έως'."},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     u"Οι ρυθμίσεις διπλής όψης συγκρούονται. Θέλετε να τις διορθώσετε;"},
    {"QPrintDialog", "Top to Bottom, Left to Right",
     u"Από πάνω προς τα κάτω, από αριστερά προς τα δεξιά"},
    {"QPrintDialog", "Top to Bottom, Right to Left",
     u"Από πάνω προς τα κάτω, από δεξιά προς τα αριστερά"},
    {"QPrintDialog", "Write PDF file", u"Εγγραφή αρχείου PDF"},
    {"QPrintPreviewDialog", "Export to PDF", u"Εξαγωγή σε PDF"},
    {"QPrintPreviewDialog", "First page", u"Πρώτη σελίδα"},
    {"QPrintPreviewDialog", "Fit page", u"Προσαρμογή στη σελίδα"},
    {"QPrintPreviewDialog", "Fit width", u"Προσαρμογή στο πλάτος"},
    {"QPrintPreviewDialog", "Landscape", u"Οριζόντια"},
    {"QPrintPreviewDialog", "Last page", u"Τελευταία σελίδα"},
    {"QPrintPreviewDialog", "Next page", u"Επόμενη σελίδα"},
    {"QPrintPreviewDialog", "Page Setup", u"Διαμόρφωση σελίδας"},
    {"QPrintPreviewDialog", "Page setup", u"Διαμόρφωση σελίδας"},
    {"QPrintPreviewDialog", "Portrait", u"Κατακόρυφα"},
    {"QPrintPreviewDialog", "Previous page", u"Προηγούμενη σελίδα"},
    {"QPrintPreviewDialog", "Print", u"Εκτύπωση"},
    {"QPrintPreviewDialog", "Print Preview", u"Προεπισκόπηση εκτύπωσης"},
    {"QPrintPreviewDialog", "Show facing pages", u"Αντικριστές σελίδες"},
    {"QPrintPreviewDialog", "Show overview of all pages", u"Όλες οι σελίδες"},
    {"QPrintPreviewDialog", "Show single page", u"Μία σελίδα"},
    {"QPrintPreviewDialog", "Zoom in", u"Μεγέθυνση"},
    {"QPrintPreviewDialog", "Zoom out", u"Σμίκρυνση"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", u"Σύγκρουση προχωρημένων επιλογών"},
    {"QPrintPropertiesDialog", "Job Options", u"Επιλογές εργασίας"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", u"Σύγκρουση ρυθμίσεων σελίδας"},
    {"QPrintPropertiesDialog", "Printer Properties", u"Ιδιότητες εκτυπωτή"},
    {"QPrintPropertiesDialog",
     "There are conflicts in page setup options. Do you want to fix them?",
     u"Οι ρυθμίσεις σελίδας συγκρούονται. Θέλετε να τις διορθώσετε;"},
    {"QPrintPropertiesDialog",
     "There are conflicts in some advanced options. Do you want to fix them?",
     u"Ορισμένες προχωρημένες επιλογές συγκρούονται. Θέλετε να τις διορθώσετε;"},
    {"QPrintPropertiesWidget", "Advanced", u"Για προχωρημένους"},
    {"QPrintPropertiesWidget", "Form", u"Φόρμα"},
    {"QPrintPropertiesWidget", "Page", u"Σελίδα"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     u"Ορισμένες επιλογές συγκρούονται. Παρακαλώ διορθώστε τις."},
    {"QPrintSettingsOutput", "Collate", u"Σελιδοποίηση"},
    {"QPrintSettingsOutput", "Color", u"Έγχρωμη"},
    {"QPrintSettingsOutput", "Color Mode", u"Χρώμα"},
    {"QPrintSettingsOutput", "Copies", u"Αντίτυπα"},
    {"QPrintSettingsOutput", "Copies:", u"Αντίτυπα:"},
    {"QPrintSettingsOutput", "Current Page", u"Τρέχουσα σελίδα"},
    {"QPrintSettingsOutput", "Double Sided Printing", u"Εκτύπωση διπλής όψης"},
    {"QPrintSettingsOutput", "Form", u"Φόρμα"},
    {"QPrintSettingsOutput", "Grayscale", u"Αποχρώσεις του γκρι"},
    {"QPrintSettingsOutput", "Long side binding", u"Βιβλιοδεσία στη μεγάλη πλευρά"},
    {"QPrintSettingsOutput", "Off", u"Όχι"},
    {"QPrintSettingsOutput", "Options", u"Επιλογές"},
    {"QPrintSettingsOutput", "Output Settings", u"Ρυθμίσεις εξόδου"},
    {"QPrintSettingsOutput", "Page Set:", u"Σύνολο σελίδων:"},
    {"QPrintSettingsOutput", "Pages", u"Σελίδες"},
    {"QPrintSettingsOutput", "Pages from", u"Σελίδες από"},
    {"QPrintSettingsOutput", "Print all", u"Εκτύπωση όλων"},
    {"QPrintSettingsOutput", "Print range", u"Περιοχή εκτύπωσης"},
    {"QPrintSettingsOutput", "Reverse", u"Αντίστροφα"},
    {"QPrintSettingsOutput", "Selection", u"Επιλογή"},
    {"QPrintSettingsOutput", "Short side binding", u"Βιβλιοδεσία στη μικρή πλευρά"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated "
     "by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     u"Δώστε σελίδες ή περιοχές χωρισμένες με κόμμα. Μια περιοχή είναι δύο αριθμοί με παύλα "
     u"ανάμεσα. Π.χ. το 3,5-7,9 τυπώνει τις σελίδες 3, 5, 6, 7 και 9."},
    {"QPrintSettingsOutput", "to", u"έως"},
    {"QPrintWidget", "&Name:", u"Ό&νομα:"},
    {"QPrintWidget", "Form", u"Φόρμα"},
    {"QPrintWidget", "Location:", u"Θέση:"},
    {"QPrintWidget", "Output &file:", u"&Αρχείο εξόδου:"},
    {"QPrintWidget", "P&roperties", u"Ι&διότητες"},
    {"QPrintWidget", "Preview", u"Προεπισκόπηση"},
    {"QPrintWidget", "Printer", u"Εκτυπωτής"},
    {"QPrintWidget", "Type:", u"Τύπος:"},
    {"QProgressDialog", "Cancel", u"Άκυρο"},
    {"QWidgetTextControl", "&Copy", u"Α&ντιγραφή"},
    {"QWidgetTextControl", "&Paste", u"&Επικόλληση"},
    {"QWidgetTextControl", "&Redo", u"Ακύρωση α&ναίρεσης"},
    {"QWidgetTextControl", "&Undo", u"&Αναίρεση"},
    {"QWidgetTextControl", "Copy &Link Location", u"Αντιγραφή &διεύθυνσης συνδέσμου"},
    {"QWidgetTextControl", "Cu&t", u"Απο&κοπή"},
    {"QWidgetTextControl", "Delete", u"Διαγραφή"},
    {"QWidgetTextControl", "Select All", u"Επιλογή όλων"},
};

// The function-local static is built on the first call only, and its initialisation is thread-safe
// under C++11. Later calls reuse it. The table must therefore not change at run time, which its
// constexpr declaration already guarantees.
const QHash<QByteArray, const char16_t *> &TextIndex()
{
    // The 0x04 separator keeps context and source apart in the key. For example, "QLineEdit" with
    // "Delete" and "QWidgetTextControl" with "Delete" give two keys even though their sources are
    // the same.
    static const QHash<QByteArray, const char16_t *> index = [] {
        QHash<QByteArray, const char16_t *> built;
        // QHash::insert replaces an existing key, so if the same context and source appeared
        // twice, the later entry would win. Entries that differ only in letter case, such as "All
        // Files (*)" and "All files (*)", are separate keys.
        for (const QtText &text : kQtTexts)
            built.insert(QByteArray(text.context) + '\x04' + text.source, text.greek);
        return built;
    }();
    return index;
}

// A translator with no loaded file, whose answers all come from TextIndex.
class GreekQtTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A plain QTranslator with nothing loaded reports that it is empty. This one holds its texts
    // in code, so it reports that it is not.
    bool isEmpty() const override { return false; }
    // Disambiguation and plural count are ignored, so every variant of a context and source pair
    // gets the same text.
    QString translate(const char *context, const char *sourceText, const char * /*disambiguation*/,
                      int /*n*/) const override
    {
        // Qt may pass a null context or source. These return a null string at once rather than
        // building a key from a null pointer.
        if (!context || !sourceText)
            return {};
        const char16_t *greek = QtGreekText(context, sourceText);
        // A miss gives a null QString, which makes Qt try the next installed translator and
        // finally show the source text unchanged.
        return greek ? QString::fromUtf16(greek) : QString();
    }
};

} // namespace

// Returns the table's text for the pair, or nullptr when the pair is unknown. For example,
// ("QPlatformTheme", "Cancel") builds the key "QPlatformTheme\x04Cancel" and finds that entry,
// while ("QPlatformTheme", "cancel") finds nothing, because matching is case-sensitive.
const char16_t *QtGreekText(const char *context, const char *source)
{
    return TextIndex().value(QByteArray(context) + '\x04' + source, nullptr);
}

// Qt searches the most recently installed translator first, so a translator installed after this
// one would be asked before it.
void InstallQtGreekTexts(QCoreApplication &application)
{
    // Owned by the application, which keeps it for the whole run.
    QCoreApplication::installTranslator(new GreekQtTranslator(&application));
}

} // namespace shell
