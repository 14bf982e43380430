#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

namespace shell {

// The submission deadlines of the social-security declaration, quarter by quarter.
class frmAPDInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmAPDInfo(QWidget *parent = nullptr);

    // The quarter whose table shows (0 to 3).
    int ShownQuarter() const;

private:
    void ShowQuarter(int quarter);

    QRadioButton *obIKA[4] = {};
    QLabel *pbIKA[4] = {};
};

// The four deadline tables of the shipped text, one per quarter; fewer when the text has fewer.
QStringList DeadlineTables(const QString &text);

} // namespace shell
