/*
 * Provides the helpers that parameter windows share to restrict number inputs and to build bold
 * labels, wrapped labels and a fixed-width help column. Each validator is created with the input
 * as its parent, so it is freed along with the input.
 */
#include "parameters/window_support.h"

#include "shell/controls/locale_inputs.h"

#include <QLabel>
#include <QLayout>
#include <QRegularExpressionValidator>

namespace parameters {

void AcceptWholeNumbers(shell::NumberInput *input, int digits)
{
    // QRegularExpressionValidator matches the whole text, so with digits 3 it accepts "", "7" and
    // "123" but not "1234".
    input->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), input));
}

void AcceptSmallAmounts(shell::NumberInput *input)
{
    // The decimal symbol is escaped so that a "." is matched literally. With "," the pattern
    // accepts "999,99" and "12," but not "1000".
    const QString decimal = QRegularExpression::escape(input->DecimalPoint());
    input->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(%1\\d{0,2})?").arg(decimal)), input));
}

QLabel *BoldLabel(const QString &text, QWidget *parent, const QString &colour)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    if (!colour.isEmpty())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

QLabel *WrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget *HelpColumn(QLayout *contents, QWidget *parent, int width)
{
    auto *column = new QWidget(parent);
    column->setLayout(contents);
    column->setFixedWidth(width);
    // Wrapped labels do not raise a layout's minimum height by themselves.
    if (contents->hasHeightForWidth())
        column->setMinimumHeight(contents->heightForWidth(width));
    return column;
}

} // namespace parameters
