#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace shell {

class MessageService;
class WorkingContext;

// The employees whose data a check run found wanting, with the explanation that the result key
// chooses. A caller sets the key, adds one line per failing employee and, when it added any,
// shows the window modally.
class frmTeachersResults : public QDialog {
    Q_OBJECT
public:
    // Asks for the file the export writes to (a save dialog); "" when the user cancels.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &proposed)>;

    frmTeachersResults(const WorkingContext &context, MessageService &messages,
                       const QString &resultKey, QWidget *parent = nullptr);
    ~frmTeachersResults() override;

    // Changes the key of the export's file name; the texts stay those of the key the window was
    // made with.
    void setFormName(const QString &resultKey) { resultKey_ = resultKey; }
    QString ResultKey() const { return resultKey_; }

    // Adds a line at position `lineCount` (from 1; callers pass their running count).
    void AddCheckResult(const QString &surname, const QString &name, const QString &fatherName,
                        int lineCount, const QString &fieldText);
    int LineCount() const;

    // "errors_" + caption + "_" + key + "_" + yyyyMMddhhmmss + ".txt".
    QString ProposedFileName(const QDateTime &now) const;

    // Appends the lines to `path` ("|"-separated, CR LF, no header); false when the file cannot
    // be written.
    bool ExportTo(const QString &path) const;

    void SetSaveFileChooser(SaveFileChooser chooser) { chooser_ = std::move(chooser); }

private:
    void FillTexts(const QString &year);
    void DetailsClicked();
    void ExportClicked();

    const WorkingContext &context_;
    MessageService &messages_;
    QString resultKey_;
    SaveFileChooser chooser_;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QTreeWidget *lsvTeachersResults = nullptr;
    QPushButton *cmdExportFile = nullptr;
    QPushButton *cmdDetails = nullptr;
    QPushButton *cmdClose = nullptr;
};

// The three explanation texts of a result key; all empty for a key the window does not know.
struct CheckResultTexts {
    QString label1;
    QString label2;
    QString label3;
};
CheckResultTexts CheckResultTextsFor(const QString &resultKey, const QString &year);

} // namespace shell
