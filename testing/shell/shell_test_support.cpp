/*
 * Helpers for tests that show windows. PageRecorder sends desktop URL opening for chosen schemes
 * to its own slot. EditorWarnings puts a process-wide Qt message handler in place that keeps one
 * kind of warning and passes the rest to the handler it replaced. The settings helpers fail the
 * test on any write that does not succeed. ClippedTexts, ShownButtons and TypeIntoCell lay out,
 * read and drive widgets, running queued events so the results reflect what a clerk would see.
 */
#include "testing/shell/shell_test_support.h"

#include "platform/locale/regional.h"
#include "platform/settings/settings.h"
#include "shell/main_window.h"
#include "shell/windows/regional_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace shelltest {

// QDesktopServices::openUrl for these schemes now calls this object's Open slot, named by string,
// instead of opening a page.
PageRecorder::PageRecorder(QStringList schemes) : schemes_(std::move(schemes))
{
    for (const QString &scheme : schemes_)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

// The handlers are removed so later opens do not reach a destroyed object.
PageRecorder::~PageRecorder()
{
    for (const QString &scheme : schemes_)
        QDesktopServices::unsetUrlHandler(scheme);
}

void PageRecorder::Open(const QUrl &url)
{
    opened.push_back(url.toString());
}

void UseGreekRegionalSettings()
{
    // ASSERT_TRUE in a void function returns at the first value that fails to store, leaving later
    // values unset.
    for (const auto &[name, value] : shell::GreekRegionalValues())
        ASSERT_TRUE(regional::SetInternationalValue(name, value));
}

void UseSystemRegionalSettings()
{
    // Removing the user's International group leaves the program on the system locale.
    ASSERT_TRUE(settings::Remove(settings::Scope::User, QStringLiteral("International")));
}

void SetMachineValue(const QString &key, const QString &value)
{
    ASSERT_TRUE(settings::SetValue(settings::Scope::Machine, key, value));
}

void RemoveMachineValue(const QString &key)
{
    ASSERT_TRUE(settings::Remove(settings::Scope::Machine, key));
}

namespace {

// File-global state, set by the most recently constructed EditorWarnings and cleared by its
// destructor.
EditorWarnings *catcher = nullptr;
QtMessageHandler passOn = nullptr;

// Matches by substring. A match is stored and not passed on; anything else goes to the handler
// that was replaced, if there was one.
void CatchEditorWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (catcher && text.contains(QLatin1String("does not belong to this view"))) {
        catcher->seen << text;
        return;
    }
    if (passOn)
        passOn(type, context, text);
}

} // namespace

EditorWarnings::EditorWarnings()
{
    catcher = this;
    // qInstallMessageHandler returns the handler it replaces; it is kept for passing on and for
    // putting back on destruction.
    passOn = qInstallMessageHandler(CatchEditorWarning);
}

EditorWarnings::~EditorWarnings()
{
    qInstallMessageHandler(passOn);
    catcher = nullptr;
    passOn = nullptr;
}

// Shows the window, activates the layout and runs events so that the widgets have their final
// geometry before they are measured.
QStringList ClippedTexts(QWidget &window)
{
    window.show();
    if (window.layout())
        window.layout()->activate();
    QApplication::processEvents();
    QStringList clipped;
    const auto check = [&](QWidget *widget, const QSize &needed) {
        if (!widget->isVisibleTo(&window))
            return;
        // The widget's rectangle in window coordinates; a widget sticking out by even one pixel
        // counts as clipped.
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (widget->width() < needed.width() || widget->height() < needed.height() ||
            !window.rect().contains(inWindow))
            clipped << widget->objectName();
    };
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        // A word-wrapped label needs only the height its text takes at its current width; other
        // labels need their full size hint. For example, a label 80 wide with a hint of 95 is
        // clipped.
        check(label, label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                       : label->sizeHint());
    }
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        check(button, button->sizeHint());
    return clipped;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string ToldOnceAsStored(const std::vector<shell::Message> &told, const QString &stored)
{
    QStringList texts;
    for (const shell::Message &message : told)
        texts << message.text;
    // Empty only for exactly one message that is a Warning with exactly the stored text. Otherwise
    // it gives "nothing was told" when there were no messages, or every text joined by blank
    // lines.
    const bool once = told.size() == 1 && told.front().icon == shell::MessageIcon::Warning &&
                      told.front().text == stored;
    if (once)
        return {};
    return told.empty() ? std::string("nothing was told")
                        : texts.join(QStringLiteral("\n\n")).toStdString();
}

QString ShownButtons(const shell::frmMdi &mdi)
{
    QString shown;
    // One character per button id, from kFindButton through kCalcButton. The digit is the id's
    // last decimal digit, so button 12, shown and enabled, gives '2'.
    for (int button = shell::kFindButton; button <= shell::kCalcButton; ++button)
        shown += mdi.ButtonShown(button) && mdi.Button(button)->isEnabled()
                     ? QChar(u'0' + button % 10)
                     : QChar(u'.');
    return shown;
}

bool TypeIntoCell(QTableView &grid, const QModelIndex &cell, const QString &text, Qt::Key leave)
{
    grid.setFocus();
    // What leaving an open editor queued runs before the clerk goes on.
    QApplication::processEvents();
    // An editor already open on the cell is reused; a new one is opened only when the cell has
    // none.
    grid.setCurrentIndex(cell);
    if (!grid.indexWidget(cell))
        grid.edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(cell));
    if (!editor)
        editor = grid.viewport()->findChild<QLineEdit *>();
    if (!editor)
        return false;
    editor->setFocus();
    // Selecting everything first makes the typed text replace the cell's content rather than be
    // added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, leave);
    QApplication::processEvents();
    return true;
}

} // namespace shelltest
