// Every input selects its whole text whenever it gets the focus (Tab, a click, a box closed, the
// program), so that the keys typed next replace what it showed; back from another program or from
// the menu bar it keeps the cursor where it was. A number input keeps the value it shows.
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "testing/shell/shell_test_support.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

enum class Input { Line, Number, WholeNumber, Date, Masked, DateEdit, Spin };
// The Back* gestures start with "1" typed into the input, entered by Tab, the cursor after it.
enum class Gesture {
    Click,
    ClickAndDrag,
    Tab,
    BackFromABox,
    BackFromAnotherProgram,
    BackFromTheMenuBar, // Alt, then Esc
    Program
};

struct SelectCase {
    const char *name;
    Input input;
    Gesture gesture;
    const char *typed;
    const char *shown; // the input's text once typed, as the clerk sees it
};

void PrintTo(const SelectCase &c, std::ostream *out)
{
    *out << c.name;
}

const SelectCase kSelectCases[] = {
    {"NumberClicked", Input::Number, Gesture::Click, "22", "22"},
    {"NumberBackFromABox", Input::Number, Gesture::BackFromABox, "5", "5"},
    {"WholeNumberBackFromABox", Input::WholeNumber, Gesture::BackFromABox, "5", "5"},
    {"WholeNumberBackFromAnotherProgram", Input::WholeNumber, Gesture::BackFromAnotherProgram, "5",
     "15"},
    {"LineBackFromAnotherProgram", Input::Line, Gesture::BackFromAnotherProgram, "5", "15"},
    // A number input's typing stays as typed while the clerk is away, not shown as "1,00".
    {"NumberBackFromAnotherProgram", Input::Number, Gesture::BackFromAnotherProgram, "5", "15"},
    {"NumberBackFromTheMenuBar", Input::Number, Gesture::BackFromTheMenuBar, "5", "15"},
    {"WholeNumberBackFromTheMenuBar", Input::WholeNumber, Gesture::BackFromTheMenuBar, "5", "15"},
    {"LineBackFromTheMenuBar", Input::Line, Gesture::BackFromTheMenuBar, "5", "15"},
    {"LineClickedAndDragged", Input::Line, Gesture::ClickAndDrag, "Neo", "Neo"},
    {"LineFocusedByTheProgram", Input::Line, Gesture::Program, "Neo", "Neo"},
    {"DateClickedAndDragged", Input::Date, Gesture::ClickAndDrag, "15032025", "15032025"},
    {"MaskedByTab", Input::Masked, Gesture::Tab, "15", "15/__/____"},
    {"MaskedClicked", Input::Masked, Gesture::Click, "15", "15/__/____"},
    {"DateEditClicked", Input::DateEdit, Gesture::Click, "15032024", "15/03/2024"},
    {"SpinClicked", Input::Spin, Gesture::Click, "2026", "2026"},
};

// A window of a menu bar, one button, where the focus starts, and one input after it.
class SelectOnFocusTest : public ::testing::TestWithParam<SelectCase> {
protected:
    void SetUp() override
    {
        shelltest::UseGreekRegionalSettings();
        context.DateSymbol = QStringLiteral("/");
        auto *layout = new QVBoxLayout(&window);
        menuBar = new QMenuBar(&window);
        menuBar->addMenu(QStringLiteral("&Αρχείο"))->addAction(QStringLiteral("Έξοδος"));
        layout->setMenuBar(menuBar);
        start = new QPushButton(QStringLiteral("Αρχή"), &window);
        layout->addWidget(start);
        input = MakeInput(GetParam().input);
        layout->addWidget(input);
        window.resize(300, 120);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        start->setFocus(Qt::OtherFocusReason);
    }

    QWidget *MakeInput(Input kind)
    {
        switch (kind) {
        case Input::Line: {
            auto *line = new QLineEdit(QStringLiteral("Παπαδόπουλος"), &window);
            return line;
        }
        case Input::Number: {
            auto *number = new shell::NumberInput(&window);
            number->SetValue(25);
            return number;
        }
        case Input::WholeNumber: {
            auto *number = new shell::NumberInput(&window);
            number->SetDisplayFormat(QStringLiteral("0"));
            number->SetFormat(QStringLiteral("0"));
            number->SetValue(25);
            return number;
        }
        case Input::Date: {
            auto *date = new shell::DateBox(context, &window);
            date->SetDate(QDate(2025, 2, 1));
            return date;
        }
        case Input::Masked: {
            auto *masked = new QLineEdit(&window);
            masked->setInputMask(QStringLiteral("99/99/9999;_"));
            masked->setText(QStringLiteral("01/02/2025"));
            return masked;
        }
        case Input::DateEdit: {
            auto *date = new QDateEdit(QDate(2025, 2, 1), &window);
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            return date;
        }
        case Input::Spin: {
            auto *spin = new QSpinBox(&window);
            spin->setRange(2000, 2100);
            spin->setValue(2025);
            return spin;
        }
        }
        return nullptr;
    }

    // Where a click lands: the text of the input (a spin box's own line, not its arrows).
    QWidget *Face() const
    {
        auto *spin = qobject_cast<QAbstractSpinBox *>(input);
        return spin ? spin->findChild<QLineEdit *>() : input;
    }

    void Give(Gesture gesture)
    {
        QWidget *face = Face();
        // At the end of the text, where a click would leave the cursor.
        const QPoint end(face->width() - 6, face->height() / 2);
        switch (gesture) {
        case Gesture::Click:
            QTest::mouseClick(face, Qt::LeftButton, {}, end);
            break;
        case Gesture::ClickAndDrag:
            // At a clerk's pace: what the press queued runs before the pointer moves, and the
            // hand moves the pointer onto the text while the button is down.
            QTest::mousePress(face, Qt::LeftButton, {}, end);
            QApplication::processEvents();
            QTest::mouseMove(face, QPoint(12, end.y()));
            QApplication::processEvents();
            QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(12, end.y()));
            break;
        case Gesture::Tab:
            QTest::keyClick(start, Qt::Key_Tab);
            break;
        case Gesture::BackFromABox: {
            ASSERT_NO_FATAL_FAILURE(TypeOne());
            QWidget box;
            box.show();
            QApplication::setActiveWindow(&box);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            box.close();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            break;
        }
        case Gesture::BackFromAnotherProgram:
            ASSERT_NO_FATAL_FAILURE(TypeOne());
            // No window of the program active while another program's is.
            QApplication::setActiveWindow(nullptr);
            ASSERT_FALSE(input->hasFocus());
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            break;
        case Gesture::BackFromTheMenuBar:
            ASSERT_NO_FATAL_FAILURE(TypeOne());
            QTest::keyClick(input, Qt::Key_Alt, Qt::AltModifier);
            ASSERT_TRUE(menuBar->hasFocus());
            QTest::keyClick(menuBar, Qt::Key_Escape);
            break;
        case Gesture::Program:
            input->setFocus(Qt::OtherFocusReason);
            break;
        }
        QApplication::processEvents();
    }

    // "1" typed into the input, entered by Tab: the cursor after it.
    void TypeOne()
    {
        QTest::keyClick(start, Qt::Key_Tab);
        ASSERT_TRUE(input->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        ASSERT_EQ(Shown(), QStringLiteral("1"));
    }

    QString Shown() const
    {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(input))
            return spin->text();
        return static_cast<QLineEdit *>(input)->displayText();
    }

    shell::WorkingContext context;
    QWidget window;
    QMenuBar *menuBar = nullptr;
    QPushButton *start = nullptr;
    QWidget *input = nullptr;
};

TEST_P(SelectOnFocusTest, TheKeysTypedReplaceWhatTheInputShowed)
{
    const SelectCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Give(c.gesture));
    ASSERT_TRUE(input->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
    EXPECT_EQ(Shown(), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectOnFocusTest, ::testing::ValuesIn(kSelectCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- A number input keeps what it shows ------------------------------------------------------

struct KeptCase {
    const char *name;
    const char *format;
    std::function<void(shell::NumberInput &)> entered;
    double value;
    const char *shown; // once left
};

void PrintTo(const KeptCase &c, std::ostream *out)
{
    *out << c.name;
}

std::function<void(shell::NumberInput &)> Typed(const char *text)
{
    return [text](shell::NumberInput &input) {
        input.setFocus(Qt::TabFocusReason);
        QTest::keyClicks(&input, QString::fromUtf8(text));
    };
}

std::function<void(shell::NumberInput &)> Set(double value)
{
    return [value](shell::NumberInput &input) { input.SetValue(value); };
}

const KeptCase kKeptCases[] = {
    {"TwoDecimalsTyped", "##0.00", Typed("22,129"), 22.13, "22,13"},
    {"WholeNumberTyped", "###0", Typed("1,5"), 2, "2"},
    {"GroupedTyped", "#,###,##0.00", Typed("7.126,947"), 7126.95, "7.126,95"},
    {"BlankWholeTyped", "##", Typed("7,4"), 7, "7"},
    {"NegativeTyped", "##0.00", Typed("-3,005"), -3.01, "-3,01"},
    {"TwoDecimalsSet", "##0.00", Set(22.129), 22.13, "22,13"},
    {"WholeNumberSet", "###0", Set(1.5), 2, "2"},
};

class NumberInputKeeps : public ::testing::TestWithParam<KeptCase> {};

TEST_P(NumberInputKeeps, TheValueItShows)
{
    const KeptCase &c = GetParam();
    shelltest::UseGreekRegionalSettings();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *input = new shell::NumberInput(&window);
    input->SetDisplayFormat(QString::fromLatin1(c.format));
    input->SetFormat(QString::fromLatin1(c.format));
    layout->addWidget(input);
    auto *next = new QPushButton(QStringLiteral("Επόμενο"), &window);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    c.entered(*input);
    // A command clicked before the input is left gets the value it will show.
    EXPECT_EQ(input->Value(), c.value);
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(input->Value(), c.value);
    EXPECT_EQ(input->text(), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberInputKeeps, ::testing::ValuesIn(kKeptCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
