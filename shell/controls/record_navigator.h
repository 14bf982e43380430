#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace shell {

class RecordList;

// The navigation bar of a record list: first, previous, the 1-based position of the current row
// ("0" for an empty list), next, last. The buttons are named "cmdFirst", "cmdPrevious",
// "cmdNext" and "cmdLast", the position label "lbPosition".
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    RecordNavigator(RecordList &list, QWidget *parent = nullptr);

    // The text of the position label.
    QString Caption() const;

private:
    void ShowPosition();

    RecordList &list_;
    QToolButton *cmdFirst = nullptr;
    QToolButton *cmdPrevious = nullptr;
    QLabel *lbPosition = nullptr;
    QToolButton *cmdNext = nullptr;
    QToolButton *cmdLast = nullptr;
};

} // namespace shell
