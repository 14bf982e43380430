#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QTextBrowser;

namespace shell {

class WorkingContext;

// Information items, one at a time, with the next and previous buttons and the per-user choice
// whether they show at start-up.
class frmTipOfDay : public QDialog {
    Q_OBJECT
public:
    // The shipped tips.
    explicit frmTipOfDay(const WorkingContext &context, QWidget *parent = nullptr);
    // The tips of `tipsFile`.
    frmTipOfDay(const WorkingContext &context, const QString &tipsFile, QWidget *parent = nullptr);

    // Reads the items of a tips file, one a line ("#" lines are notes of the file, not items),
    // and shows the first; false when the name is empty or the file cannot be read.
    bool LoadTips(const QString &fileName);
    void DisplayCurrentTip();

    // True once the shipped tips were read: a window that could not read them is not shown.
    bool Loaded() const { return loaded_; }
    QString CurrentTipHtml() const { return currentHtml_; }

    // "Show Tips at Startup" of the user's settings: "1" (the default) or "0".
    static bool ShowAtStartup(const WorkingContext &context);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowNextTip();
    void ShowPreviousTip();
    void SaveStartupChoice();

    const WorkingContext &context_;
    QStringList TipList;
    int TipIndex = 0;
    bool loaded_ = false;
    QString currentHtml_;

    QTextBrowser *brwCurrentTip = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdNextTip = nullptr;
    QPushButton *cmdPreviousTip = nullptr;
    QCheckBox *chkLoadTipsAtStartup = nullptr;
};

} // namespace shell
