#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QPushButton;
class QTabWidget;
class QTableView;

namespace shell {
class ArrayGridModel;
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace organisation {

// The pay-term months window "Μισθολογικές Περίοδοι": every pay term with the month its pays
// count in, read only. While it is open the other windows and the menus "Αρχεία", "Εργαλεία"
// and "Παράθυρο" are out of reach.
class frmPayTerms : public QWidget {
    Q_OBJECT
public:
    frmPayTerms(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
                QWidget *parent = nullptr);
    ~frmPayTerms() override;

    // The grid's cell: column 0 the term's number, 1 its name, 2 its month; no value outside
    // the terms and the three columns.
    QVariant GetUserPayTerms(const QVariant &bookmark, int column) const;
    int RowCount() const;

    void cmdCancel_Click();

signals:
    void unloaded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Load();
    void Activated();
    QString MonthsSnapshot() const;

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    QPointer<shell::frmMdi> mdi_;
    shell::ArrayGridModel *terms_ = nullptr;
    QString snapshot_;
    bool unloaded_ = false;
    bool othersDisabled_ = false;

    QTabWidget *ssNewEdit = nullptr;
    QTableView *tdbgPayTerms = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace organisation
