/*
 * Tests the shell's services: the exit-backup question and its stored answer, setting strings,
 * small file and number helpers, export of a company logo, error and confirm boxes, the recording
 * answerer, and how inputs adapt to locale symbols. Most tests fill a WorkingContext and call a
 * shell function or form with it. They then check what landed in the user settings, on disk or in
 * the inputs. Boxes go through a MessageService with a RecordingAnswerer attached, which records
 * each box and dialog and supplies its answer instead of waiting for the clerk. Parameterized
 * suites name each case by its name field so that a failure points to its row.
 */
#include "testing/shell/shell_test_support.h"

#include "common/app_error.h"
#include "platform/db/database.h"
#include "platform/settings/settings.h"
#include "shell/context/working_context.h"
#include "shell/controls/locale_inputs.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"
#include "shell/messages/question_box.h"
#include "shell/program_files.h"
#include "testing/data_folder_fixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

// --- Question box and application settings ---------------------------------------------------

enum class Press { Yes, No, Escape, CloseWindow };

// One row of the question test: the BackupOnExit value stored before, whether the checkbox is
// ticked, which answer is given, what Init and Canceled must return, and what must be stored
// afterwards.
struct QuestionCase {
    const char *name;
    std::optional<QString> stored; // BackupOnExit before; nothing: never stored
    bool tick;
    Press press;
    // When this is false the box is never shown, so tick and press are unused and Canceled is not
    // checked.
    bool asked; // Init's answer
    bool canceled;
    std::optional<QString> after; // BackupOnExit after
};

class QuestionBoxTest : public ::testing::TestWithParam<QuestionCase> {
protected:
    // Removing the whole TarvinoPro user group before every case keeps a value left by an earlier
    // case from turning a row with nothing stored into a stored one.
    void SetUp() override
    {
        context.AppTitle = QStringLiteral("TarvinoPro");
        settings::Remove(settings::Scope::User, QStringLiteral("TarvinoPro"));
    }
    shell::WorkingContext context;
};

TEST_P(QuestionBoxTest, AsksUnlessSilencedAndKeepsTheBox)
{
    const QuestionCase &c = GetParam();
    // The value is written through the shell's backslash section "\TarvinoPro" and read back
    // further down through the settings key "TarvinoPro/BackupOnExit", so each case also checks
    // that the two names reach one key.
    if (c.stored) {
        ASSERT_TRUE(shell::SaveSettingString(QStringLiteral("\\TarvinoPro"),
                                             QStringLiteral("BackupOnExit"), *c.stored));
    }
    shell::frmMessage box(context);
    // Init decides whether to ask: it returns true when nothing is stored or "0" is stored, and
    // false for "1" or for an unreadable "abc", as the cases below require.
    EXPECT_EQ(box.Init(QStringLiteral("BackupOnExit"), QStringLiteral("Θέλετε;"),
                       QStringLiteral("Αντίγραφα Ασφαλείας")),
              c.asked);
    if (c.asked) {
        box.show();
        // The tick is set before the press so that the press handling sees it.
        shelltest::Find<QCheckBox>(&box, QStringLiteral("chkKeyValue"))->setChecked(c.tick);
        switch (c.press) {
        case Press::Yes:
            // Yes is the button named cmdAction_1 and No the one named cmdAction_0.
            shelltest::Find<QPushButton>(&box, QStringLiteral("cmdAction_1"))->click();
            break;
        case Press::No:
            shelltest::Find<QPushButton>(&box, QStringLiteral("cmdAction_0"))->click();
            break;
        case Press::Escape:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        case Press::CloseWindow:
            box.close();
            break;
        }
        // Canceled is true for No, for Escape and for closing the window, and false only for Yes.
        EXPECT_EQ(box.Canceled(), c.canceled);
    }
    const bool has =
        settings::Contains(settings::Scope::User, QStringLiteral("TarvinoPro/BackupOnExit"));
    // Presence is checked apart from the value, so ClosingSavesNothing fails if any value at all
    // gets written.
    EXPECT_EQ(has, c.after.has_value());
    if (c.after) {
        EXPECT_EQ(settings::Text(settings::Scope::User, QStringLiteral("TarvinoPro/BackupOnExit")),
                  *c.after);
    }
}

// The tick decides what is stored whatever the answer. TickAndNo starts at "0", is canceled and
// still leaves "1". FirstExit leaves "0" after Yes with no tick. Closing leaves nothing, and an
// unasked box keeps whatever was stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionBoxTest,
    ::testing::Values(QuestionCase{"FirstExitAsksAndYesKeepsUnticked", std::nullopt, false,
                                   Press::Yes, true, false, QStringLiteral("0")},
                      QuestionCase{"TickAndYes", std::nullopt, true, Press::Yes, true, false,
                                   QStringLiteral("1")},
                      QuestionCase{"TickAndNo", QStringLiteral("0"), true, Press::No, true, true,
                                   QStringLiteral("1")},
                      QuestionCase{"EscapeAnswersNo", QStringLiteral("0"), true, Press::Escape,
                                   true, true, QStringLiteral("1")},
                      QuestionCase{"ClosingSavesNothing", std::nullopt, true, Press::CloseWindow,
                                   true, true, std::nullopt},
                      QuestionCase{"SilencedIsNotAsked", QStringLiteral("1"), false, Press::Yes,
                                   false, false, QStringLiteral("1")},
                      QuestionCase{"UnreadableIsNotAsked", QStringLiteral("abc"), false, Press::Yes,
                                   false, false, QStringLiteral("abc")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppSettingsTest, ShowsTheStoredStateAndOkSavesIt)
{
    shell::WorkingContext context;
    context.AppTitle = QStringLiteral("TarvinoPro");
    ASSERT_TRUE(shell::SaveSettingString(QStringLiteral("\\TarvinoPro"),
                                         QStringLiteral("BackupOnExit"), QStringLiteral("abc")));
    shell::frmAppSettings window(context);
    auto *box = shelltest::Find<QCheckBox>(&window, QStringLiteral("chkBackupOnExit"));
    // A stored value that can't be read shows as an unticked box.
    EXPECT_FALSE(box->isChecked());

    box->setChecked(true);
    shelltest::Find<QPushButton>(&window, QStringLiteral("cmdOK"))->click();
    shell::frmMessage question(context);
    // Init returning false after OK proves the tick was saved as the silencing value. The empty
    // prompt and title are enough because no box is asked.
    EXPECT_FALSE(question.Init(QStringLiteral("BackupOnExit"), QString(), QString()));
}

// --- Text settings and small file helpers ----------------------------------------------------

TEST(SettingStringTest, BlankValuesReadAsTheDefault)
{
    // The backslash section maps to the slash-separated user key
    // "TarvinoPro/rTFEmail12/Prn/PrnName", as the check below reads it.
    const QString section = QStringLiteral("\\TarvinoPro\\rTFEmail12\\Prn");
    ASSERT_TRUE(shell::SaveSettingString(section, QStringLiteral("PrnName"), QString()));
    // An empty value is stored as one space rather than as an empty string.
    EXPECT_EQ(
        settings::Text(settings::Scope::User, QStringLiteral("TarvinoPro/rTFEmail12/Prn/PrnName")),
        QStringLiteral(" "));
    // That single space reads back as blank, so the caller's default "d" is returned.
    EXPECT_EQ(
        shell::GetSettingString(true, section, QStringLiteral("PrnName"), QStringLiteral("d")),
        QStringLiteral("d"));
    ASSERT_TRUE(
        shell::SaveSettingString(section, QStringLiteral("PrnName"), QStringLiteral(" PDF ")));
    // Reading trims the value, so " PDF " comes back as "PDF".
    EXPECT_EQ(shell::GetSettingString(true, section, QStringLiteral("PrnName"), QString()),
              QStringLiteral("PDF"));
}

TEST(DigitsToNumberTest, KeepsTheSignAndTheDigits)
{
    // Only the digits are kept, and a minus counts only as the first character. "-4,5" gives -45
    // because the comma is dropped rather than read as a decimal point. "a-1" gives 1, and a lone
    // "-", an empty string or a null variant give 0.
    const std::vector<std::pair<QVariant, double>> cases = {
        {QStringLiteral("12a3"), 123}, {QStringLiteral("-4,5"), -45},
        {QStringLiteral("a-1"), 1},    {QString(), 0},
        {QStringLiteral("-"), 0},      {QVariant(), 0}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(shell::DigitsToNumber(value), expected) << value.toString().toStdString();
}

TEST(TempDbFileNameTest, ReservesAUniqueFile)
{
    QTemporaryDir dir;
    // TempDbFileName returns a bare file name, not a path, and creates the file, so a second call
    // in the same folder must pick another name.
    const QString first = shell::TempDbFileName(dir.path());
    const QString second = shell::TempDbFileName(dir.path());
    EXPECT_TRUE(first.startsWith(QStringLiteral("~BS")));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".db")));
    EXPECT_NE(first, second);
    EXPECT_TRUE(shell::FileExists(QDir(dir.path()).filePath(first)));
    // FileExists is false for a folder, even one that exists.
    EXPECT_FALSE(shell::FileExists(dir.path()));
}

struct LogoCase {
    const char *name;
    QByteArray picture;
    QString extension;
    bool written;
};

class LogoTest : public ::testing::TestWithParam<LogoCase> {};

TEST_P(LogoTest, WritesOnlyKnownPictureTypes)
{
    const LogoCase &c = GetParam();
    // DataFolder supplies a database that already has the Companies table the insert below fills.
    fixtures::DataFolder data;
    shell::WorkingContext context;
    context.AppDatabase = db::Database::Open(data.databasePath());
    context.AppDatabase.Execute(
        QStringLiteral(
            "INSERT INTO Companies (Id, Company, Photo, PhotoExtension) VALUES (7, 'Α', ?, ?)"),
        {c.picture, c.extension.isNull() ? db::Value() : db::Value(c.extension)});
    QTemporaryDir folder;
    // LogoPath is preset to a stale value, so a rejected case must clear it and a written case
    // must replace it with the written file's path.
    context.LogoPath = QStringLiteral("stale");

    shell::ExportCompanyLogo(context, 7, folder.path());

    // LogoPath is left non-empty exactly when a file was written.
    EXPECT_EQ(!context.LogoPath.isEmpty(), c.written);
    // At most one file is written, and a rejected extension leaves the folder empty.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), c.written ? 1 : 0);
    if (c.written) {
        EXPECT_EQ(shelltest::FileBytes(context.LogoPath), c.picture);
    }
}

// The upper-case "PNG" is accepted, and an empty picture is still written, as an empty file. A
// missing extension, a non-picture one and one holding a path are all refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogoTest,
    ::testing::Values(
        LogoCase{"LargePicture", QByteArray(150000, '\x5a'), QStringLiteral("PNG"), true},
        LogoCase{"EmptyPicture", QByteArray(), QStringLiteral("jpg"), true},
        LogoCase{"NoExtension", QByteArray(10, 'x'), QString(), false},
        LogoCase{"NotAPictureType", QByteArray(10, 'x'), QStringLiteral("sh"), false},
        LogoCase{"PathInExtension", QByteArray(10, 'x'), QStringLiteral("png/../../x"), false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Error box ---------------------------------------------------------------------------------

// The box of a number and a text is the decision's own: a handler hands it the error.
TEST(ErrorBoxTest, ShowsTheErrorByItsNumberAndRestoresTheArrow)
{
    shell::MessageService messages;
    // While the answerer is attached, each box that messages shows is recorded with its icon,
    // title, text and buttons instead of being shown.
    shell::RecordingAnswerer answers(messages);
    // The wait cursor is set first, so the last check proves that ShowError removed the override
    // cursor before the box came up.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    shell::ShowError(messages, QStringLiteral("Σταθμοί"), QStringLiteral("Αποθήκευση Σταθμού"),
                     AppError(AppError::kTypeMismatch, QStringLiteral("Type mismatch")));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Critical);
    EXPECT_EQ(answers.messages().front().title, QStringLiteral("Σταθμοί"));
    // The text ends with the AppError's number, 13 for kTypeMismatch here, and then its own text.
    EXPECT_TRUE(answers.messages().front().text.endsWith(
        QStringLiteral("Κωδικός Λάθους: 13 - Type mismatch")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ConfirmBoxTest, OkGoesOnAndCancelStops)
{
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    // With no answer queued, Confirm returns true. After Answer(Cancel), the next Confirm returns
    // false.
    EXPECT_TRUE(messages.Confirm(QStringLiteral("Τίτλος"), QStringLiteral("Συνέχεια;")));
    answers.Answer(shell::Answer::Cancel);
    EXPECT_FALSE(messages.Confirm(QStringLiteral("Τίτλος"), QStringLiteral("Συνέχεια;")));
    // Both confirmations are recorded, each with the information icon and the Ok and Cancel
    // buttons.
    ASSERT_EQ(answers.messages().size(), 2u);
    for (const shell::Message &message : answers.messages()) {
        EXPECT_EQ(message.icon, shell::MessageIcon::Information);
        EXPECT_EQ(message.buttons, shell::MessageButtons::OkCancel);
    }
}

// A box or a dialog answered while a connection of the thread holds a transaction fails the
// test, as the event loop of a real box would; outside one, and during a modal progress, it does
// not. One answered while a statement of the thread holds a read fails too, modal progress or not:
// every other workstation's save would wait on the clerk.
TEST(AnswererTest, ABoxInsideATransactionFailsTheTest)
{
    QTemporaryDir dir;
    // A fresh database file in a temporary folder, with two rows so the forward query below has
    // rows to hold.
    db::Database database =
        db::Database::Open(dir.filePath(QStringLiteral("boxes.db")), {.create = true});
    database.Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    database.Execute(QStringLiteral("INSERT INTO t VALUES (1), (2)"));
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    // Each case sets whether a transaction, a held read and a modal yield are open while a box and
    // a dialog come up, and gives the failure text expected, if any.
    const struct {
        const char *name;
        bool transaction;
        bool read;
        bool modal;
        const char *failure; // nullptr: none
    } cases[] = {
        {"no transaction", false, false, false, nullptr},
        {"in a transaction", true, false, false, "the event loop ran inside a transaction"},
        {"in a modal progress", true, false, true, nullptr},
        {"over a held read", false, true, false, "a box came up over a read held of"},
        {"over a held read in a modal progress", false, true, true,
         "a box came up over a read held of"}};
    // The optionals are declared inside the loop, so the yield, the read and the transaction end,
    // in that order, before the next case begins.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<db::Transaction> transaction;
        if (c.transaction) {
            transaction.emplace(database);
            // The insert makes the transaction write before the box comes up.
            database.Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        }
        std::optional<db::Recordset> read;
        if (c.read)
            read.emplace(database.QueryForward(QStringLiteral("SELECT x FROM t")));
        std::optional<db::ModalYield> modal;
        if (c.modal)
            modal.emplace();
        const auto box = [&] {
            messages.Info(QStringLiteral("Τίτλος"), QStringLiteral("Κείμενο"));
        };
        const auto dialog = [&] {
            QDialog shown;
            messages.Exec(shown);
        };
        // EXPECT_NONFATAL_FAILURE passes only if the call adds a nonfatal failure whose message
        // contains the given text.
        if (c.failure) {
            EXPECT_NONFATAL_FAILURE(box(), c.failure);
            EXPECT_NONFATAL_FAILURE(dialog(), c.failure);
        } else {
            box();
            dialog();
        }
    }
    // A failing case still records its box and its dialog, so each case adds one of each.
    EXPECT_EQ(answers.messages().size(), std::size(cases));
    EXPECT_EQ(answers.dialogs().size(), std::size(cases));
}

// While a box is up, its event loop running what came meanwhile, the window behind takes no key
// and no click, as behind a real modal box; the button whose press showed the box is let go
// without its click.
TEST(AnswererTest, TheWindowBehindABoxTakesNoKeyAndNoClick)
{
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *input = new QLineEdit(QStringLiteral("12"), &window);
    auto *behind = new QPushButton(QStringLiteral("Αποθήκευση"), &window);
    auto *asks = new QPushButton(QStringLiteral("Υπολογισμός"), &window);
    layout->addWidget(input);
    layout->addWidget(behind);
    layout->addWidget(asks);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The counters prove that no click reaches either button while the box is up.
    int behindClicks = 0;
    int asksClicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
    QObject::connect(asks, &QPushButton::clicked, [&] { ++asksClicks; });
    // The clerk's key and click come while the box is on its way: its event loop hands them over.
    QObject::connect(asks, &QPushButton::pressed, [&] {
        QCoreApplication::postEvent(
            input, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
        QCoreApplication::postEvent(input, new QKeyEvent(QEvent::KeyRelease, Qt::Key_7,
                                                         Qt::NoModifier, QStringLiteral("7")));
        const QPointF at = behind->rect().center();
        const QPointF global = behind->mapToGlobal(at);
        QCoreApplication::postEvent(behind, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                            Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(behind, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                            Qt::LeftButton, Qt::NoButton, {}));
        messages.Info(QStringLiteral("Τίτλος"), QStringLiteral("Κείμενο"));
    });
    // The press gives the button the focus, as a clerk's does.
    asks->setFocus(Qt::MouseFocusReason);
    QTest::mousePress(asks, Qt::LeftButton);
    // mousePress returns only after the box has been answered, with exactly one box recorded.
    ASSERT_EQ(answers.messages().size(), 1u);
    // The pressed button is already let go, so the release below can't click it.
    EXPECT_FALSE(asks->isDown());
    QTest::mouseRelease(asks, Qt::LeftButton);
    QApplication::processEvents();

    // The posted "7" never reached the input and the posted click never reached the other button.
    EXPECT_EQ(input->text(), QStringLiteral("12"));
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(asksClicks, 0);
    // The box gone, the window takes keys and clicks again.
    QTest::keyClicks(input, QStringLiteral("3"));
    QTest::mouseClick(behind, Qt::LeftButton);
    EXPECT_EQ(input->text(), QStringLiteral("123"));
    EXPECT_EQ(behindClicks, 1);
}

// --- Locale adaptation of inputs ---------------------------------------------------------------

struct FormatCase {
    const char *name;
    QString dateSymbol;
    QString dateDesign;
    QString dateExpected;
    QString numberDesign;
    QString numberExpected;
    double valueExpected; // 1234.5 as the format shows it
};

class LocaleFormatsTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocaleFormatsTest, AdaptsDateAndNumberInputs)
{
    const FormatCase &c = GetParam();
    shell::WorkingContext context;
    // Greek symbols: a comma as decimal point and a dot for thousands.
    context.DecimalSymbol = QStringLiteral(",");
    context.ThousandSymbol = QStringLiteral(".");
    context.DateSymbol = c.dateSymbol;
    QWidget window;
    auto *date = new QDateEdit(&window);
    date->setDisplayFormat(c.dateDesign);
    auto *number = new shell::NumberInput(&window);
    number->SetDisplayFormat(c.numberDesign);
    // The number input starts with the opposite symbols, so the checks below show that
    // SetLocaleFormats replaced both.
    number->SetDecimalPoint(QStringLiteral("."));
    number->SetSeparator(QStringLiteral(","));
    number->SetValue(1234.5);

    // It reaches the date and number inputs through the window they belong to.
    shell::SetLocaleFormats(window, context);

    EXPECT_EQ(date->displayFormat(), c.dateExpected);
    EXPECT_EQ(number->DisplayFormat(), c.numberExpected);
    EXPECT_EQ(number->DecimalPoint(), QStringLiteral(","));
    EXPECT_EQ(number->Separator(), QStringLiteral("."));
    EXPECT_EQ(number->Value(), c.valueExpected);
}

// A date design containing "/" gets the date symbol in its place, as in "dd.MM.yyyy". "MM yyyy"
// has no slash and becomes "dd/MM/yyyy" even with the dot symbol. A number design with decimals
// widens to "#,###,###,##0" with the same count of decimals, while whole-number designs keep their
// form, so 1234.5 is held as 1235.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleFormatsTest,
    ::testing::Values(FormatCase{"Greek", QStringLiteral("/"), QStringLiteral("dd/MM/yyyy"),
                                 QStringLiteral("dd/MM/yyyy"), QStringLiteral("#,##0.00"),
                                 QStringLiteral("#,###,###,##0.00"), 1234.5},
                      FormatCase{"DotDates", QStringLiteral("."), QStringLiteral("dd/MM/yyyy"),
                                 QStringLiteral("dd.MM.yyyy"), QStringLiteral("0.000"),
                                 QStringLiteral("#,###,###,##0.000"), 1234.5},
                      FormatCase{"DotDatesWithoutSlashDesign", QStringLiteral("."),
                                 QStringLiteral("MM yyyy"), QStringLiteral("dd/MM/yyyy"),
                                 QStringLiteral("#,##0.0"), QStringLiteral("#,###,###,##0.0"),
                                 1234.5},
                      FormatCase{"WholeNumberKeepsItsForm", QStringLiteral("-"),
                                 QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MM-yyyy"),
                                 QStringLiteral("#,##0"), QStringLiteral("#,##0"), 1235},
                      FormatCase{"PlainFormatOnlyTakesTheSymbols", QStringLiteral("/"),
                                 QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/MM/yyyy"),
                                 QStringLiteral("0"), QStringLiteral("0"), 1235}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumberInputTest, ShowsTheLocaleSymbols)
{
    shell::NumberInput input;
    input.SetValue(1234.5);
    // With no format set, 1234.5 shows grouped with a dot and with two decimals after a comma.
    EXPECT_EQ(input.text(), QStringLiteral("1.234,50"));
}

} // namespace
