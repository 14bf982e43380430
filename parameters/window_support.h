#pragma once

#include <QString>

class QLabel;
class QLayout;
class QWidget;

namespace shell {
class NumberInput;
}

// Small pieces the parameter windows share.
namespace parameters {

// The command buttons `cmdAction_0`.. of the parameter windows, in their order; the family
// allowance window has the first five.
enum Action { kNew, kEdit, kSave, kCancel, kClose, kAutoFill, kTables };

// Lets the input take only whole numbers of up to `digits` digits.
void AcceptWholeNumbers(shell::NumberInput *input, int digits);
// Lets the input take only amounts below 1000 with up to two decimals, in its decimal symbol.
void AcceptSmallAmounts(shell::NumberInput *input);

// A label in bold, optionally in another colour.
QLabel *BoldLabel(const QString &text, QWidget *parent, const QString &colour = QString());
// A label that wraps its text.
QLabel *WrappedLabel(const QString &text, QWidget *parent);

// The help column on a window's right: `width` wide and as tall as its wrapped texts need.
QWidget *HelpColumn(QLayout *contents, QWidget *parent, int width = 240);

} // namespace parameters
