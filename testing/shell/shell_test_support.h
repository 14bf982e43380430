#pragma once

#include "platform/db/database.h"
#include "shell/messages/message_service.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <Qt>
#include <string>
#include <vector>

namespace shell {
class frmMdi;
}

class QModelIndex;
class QTableView;
class QWidget;

namespace shelltest {

// Takes the pages the program asks the desktop to open, for the schemes given, while it lives.
class PageRecorder : public QObject {
    Q_OBJECT
public:
    explicit PageRecorder(QStringList schemes);
    ~PageRecorder() override;
    PageRecorder(const PageRecorder &) = delete;
    PageRecorder &operator=(const PageRecorder &) = delete;

    std::vector<QString> opened;

public slots:
    void Open(const QUrl &url);

private:
    QStringList schemes_;
};

// Catches, while it lives, Qt's warnings that an item view was handed an editor it does not hold
// (an editor closed or committed after its view let it go); other messages pass on.
class EditorWarnings {
public:
    EditorWarnings();
    ~EditorWarnings();
    EditorWarnings(const EditorWarnings &) = delete;
    EditorWarnings &operator=(const EditorWarnings &) = delete;

    QStringList seen;
};

// The per-user regional settings that the program requires, or none (the system locale, which
// the test program sets to English).
void UseGreekRegionalSettings();
void UseSystemRegionalSettings();

void SetMachineValue(const QString &key, const QString &value);
void RemoveMachineValue(const QString &key);

// The whole file as bytes, for checks that a secret is not in it.
QByteArray FileBytes(const QString &path);

// Object names of the visible labels and buttons of `window` whose text does not fit the room the
// layout gave them or that stick out of the window. Lays the window out first.
QStringList ClippedTexts(QWidget &window);

// What one click that stored its record was told, whatever it met after the commit: the one box
// `stored` (the record stored, the window not refreshed), never work to do again ("δεν
// ολοκληρώθηκε", "Δοκιμάστε ξανά") nor a fault. Empty when so, else what was told instead.
std::string ToldOnceAsStored(const std::vector<shell::Message> &told, const QString &stored);

// The toolbar as the clerk sees it: the number of each button shown and enabled, else a dot.
QString ShownButtons(const shell::frmMdi &mdi);

// The clerk types `text` over a grid cell in its own editor (the one open on it, if any) and leaves
// it with `leave`; false when the cell opened no editor. The events queued before and by it run.
bool TypeIntoCell(QTableView &grid, const QModelIndex &cell, const QString &text,
                  Qt::Key leave = Qt::Key_Return);

// A child of `window` found by object name; fails the test when missing.
template <typename T> T *Find(QWidget *window, const QString &name);

} // namespace shelltest

#include <QWidget>
#include <gtest/gtest.h>

template <typename T> T *shelltest::Find(QWidget *window, const QString &name)
{
    T *child = window ? window->findChild<T *>(name) : nullptr;
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}
