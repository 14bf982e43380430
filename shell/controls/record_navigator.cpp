/*
 * Builds a bar of four tool buttons around a position label and ties it to a RecordList: each
 * button's click calls the matching move on the list, and the list's `repositioned` signal makes
 * the label show the list's AbsolutePosition again. The label is filled once at construction, so
 * it is right before any move or refresh. The bar holds the list by reference, so the list must
 * outlive it.
 */
#include "shell/controls/record_navigator.h"

#include "shell/controls/record_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace shell {

namespace {

// An arrow button when `arrow` is given, otherwise a text button: `text` is used only with
// Qt::NoArrow, which is why the previous and next buttons pass an empty string.
QToolButton *NavigationButton(QWidget *parent, const QString &name, Qt::ArrowType arrow,
                              const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    if (arrow != Qt::NoArrow)
        button->setArrowType(arrow);
    else
        button->setText(text);
    return button;
}

} // namespace

RecordNavigator::RecordNavigator(RecordList &list, QWidget *parent) : QWidget(parent), list_(list)
{
    cmdFirst =
        NavigationButton(this, QStringLiteral("cmdFirst"), Qt::NoArrow, QStringLiteral("|◀"));
    cmdPrevious = NavigationButton(this, QStringLiteral("cmdPrevious"), Qt::LeftArrow, {});
    lbPosition = new QLabel(this);
    lbPosition->setObjectName(QStringLiteral("lbPosition"));
    lbPosition->setAlignment(Qt::AlignCenter);
    lbPosition->setFrameShape(QFrame::StyledPanel);
    lbPosition->setMinimumWidth(60);
    cmdNext = NavigationButton(this, QStringLiteral("cmdNext"), Qt::RightArrow, {});
    cmdLast = NavigationButton(this, QStringLiteral("cmdLast"), Qt::NoArrow, QStringLiteral("▶|"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(cmdFirst);
    layout->addWidget(cmdPrevious);
    layout->addWidget(lbPosition, 1);
    layout->addWidget(cmdNext);
    layout->addWidget(cmdLast);

    // A move that would leave the rows, or that repeats the current row, emits nothing, so the
    // label changes only on a real move or a refresh.
    connect(cmdFirst, &QToolButton::clicked, &list_, &RecordList::MoveFirst);
    connect(cmdPrevious, &QToolButton::clicked, &list_, &RecordList::MovePrevious);
    connect(cmdNext, &QToolButton::clicked, &list_, &RecordList::MoveNext);
    connect(cmdLast, &QToolButton::clicked, &list_, &RecordList::MoveLast);
    connect(&list_, &RecordList::repositioned, this, &RecordNavigator::ShowPosition);
    // Called once here because no `repositioned` comes until the list first moves or refreshes.
    ShowPosition();
}

QString RecordNavigator::Caption() const
{
    return lbPosition->text();
}

void RecordNavigator::ShowPosition()
{
    // An empty list shows "0": AbsolutePosition is the current index plus one, and the index is -1
    // then.
    lbPosition->setText(QString::number(list_.AbsolutePosition()));
}

} // namespace shell
