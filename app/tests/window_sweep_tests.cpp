// Every window of the program, opened over a few rows, while another workstation holds the
// database: every command, list and shortcut key the clerk can reach ends in a box that says so
// (never in an escaped error or in silence), the window stays open and keeps what was typed.
#include "app/program_windows.h"
#include "shell/application.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

// The windows' names as the results print them.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << text.toStdString();
}

namespace {

// The wait for a held database: short, so that a press that needs it fails at once.
constexpr int kBusyWaitMs = 5;

// The keys the windows handle themselves, sent to each field and list.
const std::vector<std::pair<int, Qt::KeyboardModifiers>> kFieldKeys = {
    {Qt::Key_Return, Qt::NoModifier},   {Qt::Key_PageUp, Qt::NoModifier},
    {Qt::Key_PageDown, Qt::NoModifier}, {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},    {Qt::Key_U, Qt::ControlModifier | Qt::AltModifier},
};
// The program-wide Alt shortcuts, sent to the window.
const std::vector<int> kAltKeys = {Qt::Key_A, Qt::Key_E, Qt::Key_H,
                                   Qt::Key_O, Qt::Key_P, Qt::Key_T};

const QStringList kFollowEmployeeList = {QStringLiteral("frmTeachersRelations"),
                                         QStringLiteral("frmTeachersPersonalNotes")};

// Windows whose own failure path closes them after the error box, by design of that window.
const QStringList kClosedOnFailure = {QStringLiteral("frmTeachersPay")};

bool IsCommonErrorBox(const shell::Message &message)
{
    return message.text.startsWith(QStringLiteral("Προσοχή!\n\nΣημειώθηκε σφάλμα"));
}

// The fields of a window as the clerk filled them in, by object name.
std::map<QString, QString> Fields(const QWidget &window)
{
    std::map<QString, QString> fields;
    const auto add = [&fields](const QObject *field, const QString &value) {
        if (!field->objectName().isEmpty())
            fields[field->objectName()] = value;
    };
    for (const QLineEdit *edit : window.findChildren<QLineEdit *>())
        if (!qobject_cast<const QComboBox *>(edit->parent()) &&
            !qobject_cast<const QAbstractSpinBox *>(edit->parent()))
            add(edit, edit->text());
    for (const QAbstractSpinBox *box : window.findChildren<QAbstractSpinBox *>())
        add(box, box->text());
    for (const QComboBox *box : window.findChildren<QComboBox *>())
        add(box, box->currentText());
    for (const QAbstractButton *box : window.findChildren<QAbstractButton *>())
        if (box->isCheckable())
            add(box, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QTextEdit *edit : window.findChildren<QTextEdit *>())
        add(edit, edit->toPlainText());
    for (const QPlainTextEdit *edit : window.findChildren<QPlainTextEdit *>())
        add(edit, edit->toPlainText());
    return fields;
}

// The fields that differ, but for `own` (the one the clerk worked on): "name: before -> after".
std::string Changed(const std::map<QString, QString> &before,
                    const std::map<QString, QString> &after, const QString &own)
{
    QStringList changed;
    for (const auto &[name, value] : before) {
        const auto now = after.find(name);
        if (name != own && !value.isEmpty() && now != after.end() && now->second != value)
            changed << name + QStringLiteral(": ") + value + QStringLiteral(" -> ") + now->second;
    }
    return changed.join(QStringLiteral("; ")).toStdString();
}

QString Describe(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Another workstation's exclusive hold on the file, kept on a thread of its own (so that it is no
// transaction of this thread's event loop) until this goes.
class HeldElsewhere {
public:
    explicit HeldElsewhere(const QString &path)
        : thread_([this, path] {
              db::Database other = db::Database::Open(path);
              other.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
              std::unique_lock lock(mutex_);
              held_ = true;
              changed_.notify_all();
              changed_.wait(lock, [this] { return release_; });
              other.Execute(QStringLiteral("ROLLBACK"));
          })
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~HeldElsewhere()
    {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool release_ = false;
    std::thread thread_;
};

// The bank tool at its largest: Alpha Bank's SEPA file, its notes and serial shown; a picture of
// it when pictures are wanted.
void ChooseTheLargestBankFile(QWidget &tool)
{
    const auto choose = [&tool](const char *name, int position) {
        auto *combo = shelltest::Find<QComboBox>(&tool, QString::fromLatin1(name));
        combo->setCurrentIndex(position);
        emit combo->activated(position);
    };
    choose("cmbBankCode", 1);
    choose("cmbBankFileType", 3);
    QApplication::processEvents();
    fixtures::GrabIfWanted(&tool, QStringLiteral("frmMdi_1024x768_frmTeachersTools_Bank"));
}

class WindowSweep : public shelltest::MdiTest, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        AddRows();
        if (auto *app = shell::Application::Instance())
            app->SetMessages(&messages);
        Open(app::AllProgramWindows());
        mdi->show();
    }

    void TearDown() override
    {
        Release();
        // The windows go before the main window that holds them.
        for (QMdiSubWindow *frame : mdi->findChildren<QMdiSubWindow *>())
            delete frame;
        if (auto *app = shell::Application::Instance())
            app->SetMessages(nullptr);
        mdi.reset();
        MdiTest::TearDown();
    }

    // An employee of company 1 with a contract and a pay of the working month.
    void AddRows()
    {
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Μισθωτοί')"));
        const std::int64_t relation = db().LastInsertId();
        db().Execute(
            QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, FathersName, TaxNo) "
                           "VALUES ('Αλεξίου', 'Άννα', 'Γεώργιος', '111111111')"));
        const std::int64_t employee = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) VALUES (?, 1)"),
                     {static_cast<long long>(employee)});
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, PayWay, StartDate, EnabledRelation) VALUES (?, "
                                    "1, ?, 0, '2024-09-01', -1)"),
                     {static_cast<long long>(employee), static_cast<long long>(relation)});
        const std::int64_t contract = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID, PayFinalAmnt) "
                                    "VALUES (?, ?, 1, 1, 2025, 0, 900)"),
                     {static_cast<long long>(employee), static_cast<long long>(contract)});
    }

    // Another workstation takes the database, and lets it go.
    void Hold()
    {
        holder_ = std::make_unique<HeldElsewhere>(data.databasePath());
        db().SetBusyTimeout(kBusyWaitMs);
    }
    void Release() { holder_.reset(); }

    // Runs one thing the clerk does and checks what follows it.
    void Act(QWidget &window, const QString &what, const std::function<void()> &action,
             const QString &own = {})
    {
        SCOPED_TRACE(what.toStdString());
        // Each thing the clerk does is an event of its own: what the last one left queued runs
        // first, as the event loop would run it between two presses. Each starts with nothing
        // told, so that its own silence shows: a hold told before stays told otherwise.
        QCoreApplication::processEvents();
        messages.ShownReadWentThrough();
        const std::map<QString, QString> before = Fields(window);
        const std::size_t shown = answers.messages().size();
        const std::int64_t asked = db().CacheStats().lookups;
        QPointer<QWidget> alive(&window);
        try {
            action();
        } catch (const std::exception &error) {
            ADD_FAILURE() << "an error escaped the window: " << error.what();
            return;
        }
        // The event ends: what it told once at its end (the rights unread) is told now.
        QCoreApplication::processEvents();
        bool errorBox = false;
        for (std::size_t i = shown; i < answers.messages().size(); ++i) {
            const shell::Message &message = answers.messages()[i];
            EXPECT_FALSE(message.text.contains(QStringLiteral("_notify")))
                << "only the last resort caught it: " << message.text.toStdString();
            // The main window's own reading of the rights after a window closed is not the
            // window's failure.
            const bool mainWindows = message.text.contains(QStringLiteral("Utility_"));
            errorBox = errorBox || (!mainWindows && (IsCommonErrorBox(message) ||
                                                     message.icon == shell::MessageIcon::Critical));
        }
        const bool open = !alive.isNull() && !Closed(window);
        // A statement was asked for under the held database and the window goes on: the clerk
        // must hear of it. (Closing may read the rights of the toolbar, which bar when
        // unreadable.)
        if (open && db().CacheStats().lookups > asked) {
            EXPECT_GT(answers.messages().size(), shown) << "the database failed in silence";
        }
        if (!errorBox)
            return;
        EXPECT_TRUE(open || kClosedOnFailure.contains(window.objectName()))
            << "the window closed on the error: " << answers.messages().back().text.toStdString();
        // A new record's blank form is what the clerk asked for, whether or not its defaults
        // could be read.
        if (open && !what.endsWith(QLatin1String(" cmdNew"))) {
            EXPECT_EQ(Changed(before, Fields(window), own), "")
                << "the clerk's fields changed on the error";
        }
    }

    // Presses, opens and keys everything of `window` that the clerk can reach and `done` does not
    // hold; false when a press closed the window before the end.
    bool Sweep(QWidget &window, std::set<QString> &done)
    {
        if (!SweepPage(window, done))
            return false;
        for (QTabWidget *tabs : window.findChildren<QTabWidget *>()) {
            if (!tabs->isVisibleTo(&window))
                continue;
            for (int page = 0; page < tabs->count(); ++page) {
                if (!tabs->isTabEnabled(page))
                    continue;
                tabs->setCurrentIndex(page);
                if (!SweepPage(window, done))
                    return false;
            }
        }
        for (const int key : kAltKeys) {
            const QString what = QStringLiteral("Alt+%1").arg(QChar(key));
            if (!done.insert(what).second)
                continue;
            Act(window, what,
                [&window, key] { QTest::keyClick(&window, Qt::Key(key), Qt::AltModifier); });
            if (Closed(window))
                return false;
        }
        return true;
    }

    // The widget's place in the window: the names (or kinds) of its parents and its own, with
    // its rank among its parent's children of its kind.
    static QString Key(const QWidget &window, const QObject &object)
    {
        QStringList path;
        for (const QObject *at = &object; at && at != &window; at = at->parent()) {
            int rank = 0;
            if (at->parent())
                for (const QObject *sibling : at->parent()->children()) {
                    if (sibling == at)
                        break;
                    rank += sibling->metaObject() == at->metaObject() ? 1 : 0;
                }
            path.prepend(Describe(at) + QLatin1Char('#') + QString::number(rank));
        }
        return path.join(QLatin1Char('/'));
    }

    // A part of one of Qt's own composite widgets (a calendar's month menu ...): not the
    // program's.
    static bool QtsOwn(const QWidget &window, const QWidget &widget)
    {
        for (const QObject *at = &widget; at && at != &window; at = at->parent())
            if (at->objectName().startsWith(QLatin1String("qt_")))
                return true;
        return false;
    }

    bool Closed(const QWidget &window) const { return closed_ || !window.isVisible(); }

    bool SweepPage(QWidget &window, std::set<QString> &done)
    {
        const auto next = [&window, &done](const QWidget *widget, const char *kind) {
            return widget->isVisibleTo(&window) && widget->isEnabled() &&
                   !QtsOwn(window, *widget) &&
                   done.insert(QLatin1String(kind) + Key(window, *widget)).second;
        };
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            if (!next(button, "press "))
                continue;
            QPointer<QAbstractButton> target(button);
            Act(window, QStringLiteral("press ") + Describe(button), [target] {
                if (target)
                    target->click();
            });
            if (Closed(window))
                return false;
        }
        for (QComboBox *box : window.findChildren<QComboBox *>()) {
            if (!next(box, "list "))
                continue;
            QPointer<QComboBox> target(box);
            Act(
                window, QStringLiteral("open the list ") + Describe(box),
                [target] {
                    if (!target)
                        return;
                    target->showPopup();
                    if (target)
                        target->hidePopup();
                    if (target && target->currentIndex() >= 0)
                        emit target->activated(target->currentIndex());
                },
                box->objectName());
            if (Closed(window))
                return false;
        }
        for (QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
            if (qobject_cast<QComboBox *>(view->parentWidget()) || !view->model() ||
                view->model()->rowCount() == 0 || !next(view, "double-click "))
                continue;
            QPointer<QAbstractItemView> target(view);
            Act(window, QStringLiteral("double-click ") + Describe(view), [target] {
                if (target && target->model())
                    emit target->doubleClicked(target->model()->index(0, 0));
            });
            if (Closed(window))
                return false;
        }
        for (QWidget *field : window.findChildren<QWidget *>()) {
            const bool takesKeys =
                qobject_cast<QLineEdit *>(field) || qobject_cast<QAbstractItemView *>(field) ||
                qobject_cast<QAbstractSpinBox *>(field) || qobject_cast<QComboBox *>(field);
            if (!takesKeys || qobject_cast<QComboBox *>(field->parentWidget()) ||
                qobject_cast<QAbstractSpinBox *>(field->parentWidget()) || !next(field, "keys "))
                continue;
            for (const auto &[key, modifiers] : kFieldKeys) {
                QPointer<QWidget> target(field);
                Act(
                    window, QStringLiteral("key %1 in ").arg(key, 0, 16) + Describe(field),
                    [target, key = key, modifiers = modifiers] {
                        if (target)
                            QTest::keyClick(target, Qt::Key(key), modifiers);
                    },
                    field->objectName());
                if (Closed(window))
                    return false;
                if (!target)
                    break;
            }
        }
        return true;
    }

    // Opens the window by its name (with the database free) and runs `work` on it.
    void OpenAndRun(const QString &name, const std::function<void(QWidget &)> &work)
    {
        closed_ = false;
        const shell::WindowRegistry windows = app::AllProgramWindows();
        if (windows.Mode(name) == shell::WindowMode::Modal) {
            bool ran = false;
            answers.Drive([this, &ran, &work, name](QDialog &dialog) {
                if (dialog.objectName() != name)
                    return int(QDialog::Rejected);
                QObject::connect(&dialog, &QDialog::finished, &dialog, [this] { closed_ = true; });
                dialog.show();
                work(dialog);
                ran = true;
                return int(QDialog::Rejected);
            });
            mdi->OpenWindow(name);
            EXPECT_TRUE(ran) << answers.Transcript().toStdString();
            return;
        }
        // Some windows follow the employees window's list, on its current employee.
        if (kFollowEmployeeList.contains(name)) {
            QWidget *employees = mdi->OpenWindow(QStringLiteral("frmTeachers"));
            ASSERT_NE(employees, nullptr);
            shelltest::Find<QAbstractButton>(employees, QStringLiteral("cmdContinueSelect"))
                ->click();
        }
        QPointer<QWidget> window = mdi->OpenWindow(name);
        ASSERT_FALSE(window.isNull()) << answers.Transcript().toStdString();
        // A window of an earlier round may go only now, as a box runs the event loop.
        current_ = window.data();
        QObject::connect(window, &QObject::destroyed, mdi.get(), [this, opened = window.data()] {
            if (opened == current_)
                closed_ = true;
        });
        work(*window);
        for (QWidget *at = window; at; at = at->parentWidget())
            if (auto *frame = qobject_cast<QMdiSubWindow *>(at)) {
                frame->close();
                break;
            }
    }

    std::unique_ptr<HeldElsewhere> holder_;
    const QObject *current_ = nullptr;
    bool closed_ = false;
};

TEST_P(WindowSweep, AHeldDatabaseEndsInABoxAndKeepsTheWindowAndItsFields)
{
    const QString name = GetParam();
    ASSERT_TRUE(app::AllProgramWindows().Contains(name));
    // The window as it opens, then past its filters ("Συνέχεια" with the database free) and past
    // its list where it has them. A command that closes the window (as its exit does) ends a round;
    // the next round opens it again and goes on with what is left.
    const std::vector<QStringList> entries = {
        {},
        {QStringLiteral("cmdContinueSelect")},
        {QStringLiteral("cmdContinueSelect"), QStringLiteral("cmdContinue")},
    };
    for (const QStringList &entry : entries) {
        SCOPED_TRACE(entry.isEmpty() ? std::string("as opened")
                                     : entry.join(QLatin1Char(' ')).toStdString());
        std::set<QString> done;
        bool finished = false;
        bool applies = true;
        for (int round = 0; round < 40 && !finished && applies; ++round) {
            const std::size_t before = done.size();
            OpenAndRun(name, [&](QWidget &window) {
                for (const QString &command : entry) {
                    auto *button = window.findChild<QAbstractButton *>(command);
                    applies = button && button->isVisibleTo(&window) && button->isEnabled();
                    if (!applies)
                        return;
                    button->click();
                }
                Hold();
                finished = Sweep(window, done);
                Release();
            });
            if (done.size() == before)
                break;
        }
        EXPECT_TRUE(finished || !applies) << "the sweep did not reach the end";
    }
}

// Each window opened in a main window of 1024 × 768 (a small screen's whole work area) lies
// wholly inside it: a child window inside the area of the child windows, a dialog inside the
// main window.
TEST_P(WindowSweep, OpensInsideTheWorkAreaOfASmallScreenGrab)
{
    const QString name = GetParam();
    mdi->setWindowState(Qt::WindowNoState);
    mdi->resize(1024, 768);
    QApplication::processEvents();
    QMdiArea *area = mdi->findChild<QMdiArea *>();
    ASSERT_NE(area, nullptr);
    const QRect room = area->viewport()->rect();
    // A second window of the cascade, as when another is open already.
    if (name != QLatin1String("frmTeachers") && !kFollowEmployeeList.contains(name)) {
        ASSERT_NE(mdi->OpenWindow(QStringLiteral("frmTeachers")), nullptr);
    }
    OpenAndRun(name, [&](QWidget &window) {
        QApplication::processEvents();
        if (auto *dialog = qobject_cast<QDialog *>(&window); dialog && !window.parentWidget()) {
            ADD_FAILURE() << "a dialog without an owner";
            return;
        }
        QWidget *frame = &window;
        while (frame->parentWidget() && !qobject_cast<QMdiSubWindow *>(frame))
            frame = frame->parentWidget();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
            if (name == QLatin1String("frmCompanies") || name == QLatin1String("frmTypes")) {
                EXPECT_TRUE(
                    fixtures::GrabIfWanted(mdi.get(), QStringLiteral("frmMdi_1024x768_") + name));
            }
            EXPECT_TRUE(room.contains(sub->geometry()))
                << "frame " << sub->geometry().x() << "," << sub->geometry().y() << " "
                << sub->width() << "x" << sub->height() << " in " << room.width() << "x"
                << room.height();
            return;
        }
        if (name == QLatin1String("frmTeachersTools_Bank"))
            ChooseTheLargestBankFile(window);
        const QRect outer(mdi->mapToGlobal(QPoint(0, 0)), mdi->size());
        const QRect inner(window.mapToGlobal(QPoint(0, 0)), window.size());
        EXPECT_TRUE(outer.contains(inner))
            << "window " << inner.x() << "," << inner.y() << " " << inner.width() << "x"
            << inner.height() << " in " << outer.x() << "," << outer.y() << " " << outer.width()
            << "x" << outer.height();
    });
}

// Every window the main window's menus, toolbar and shut-down open.
QStringList MenuWindows()
{
    return shelltest::kChildWindows + shelltest::kModalWindows;
}

INSTANTIATE_TEST_SUITE_P(MainMenu, WindowSweep, ::testing::ValuesIn(MenuWindows()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

// The print choices the file tools open (by name, over the hand-over values they leave).
const QStringList kPrintChoices = {QStringLiteral("frmRptIKA"), QStringLiteral("frmRptBank"),
                                   QStringLiteral("frmRptFMY")};

INSTANTIATE_TEST_SUITE_P(PrintChoices, WindowSweep, ::testing::ValuesIn(kPrintChoices),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

} // namespace
