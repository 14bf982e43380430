/*
 * Puts a chosen code or sign into a formula's text and runs a trial of a fixed amount plus a
 * formula through the pay engine. It also formats the trial as the message lines shown.
 * TryComputation first clears the engine's earnings lines, then checks the formula, then evaluates
 * it with the given code list set on the engine for that call only.
 */
#include "contracts/types/formula_box.h"

#include "common/money.h"
#include "pay/engine/pay_formula.h"
#include "pay/engine/pay_in_lines.h"
#include "platform/locale/regional.h"

namespace contracts {

std::optional<FormulaInsertion> InsertIntoFormula(const QString &formula, int cursor,
                                                  const QString &selection)
{
    const QString chosen = selection.trimmed();
    if (chosen.isEmpty())
        return std::nullopt;
    FormulaInsertion result;
    // A selection with an "S" counts as a code and is refused if it appears anywhere in the
    // formula. The formula comes back unchanged, with cursor 0.
    if (chosen.contains(QLatin1Char('S')) && formula.contains(chosen)) {
        result.text = formula;
        result.refused = true;
        return result;
    }
    const QString trimmed = formula.trimmed();
    const int length = int(trimmed.size());
    // The cursor is measured against the trimmed formula. For "A+B" with cursor 2 and "C", the
    // text becomes "A+" + "C" + "B" = "A+CB", and the cursor is 4.
    if (cursor >= length)
        result.text = trimmed + chosen;
    else if (cursor <= 0)
        result.text = chosen + trimmed;
    else
        result.text = formula.left(cursor) + chosen + formula.right(length - cursor);
    result.cursor = int(result.text.trimmed().size());
    return result;
}

QString CodeTwiceText(const QString &selection)
{
    return QStringLiteral("Προσοχή! Δεν μπορείτε να εισάγετε 2η φορά την ίδια αμοιβή. (") +
           selection.trimmed() + QStringLiteral(")\n\nΠαρακαλώ διορθώστε.");
}

FormulaTrial TryComputation(pay::PayEngine &engine, std::optional<double> amount,
                            std::optional<QString> formula, const pay::FormulaCodeList &codes)
{
    FormulaTrial trial;
    pay::ClearPayInLines(engine.state, pay::kAllPayInColumns);
    if (amount)
        trial.amount = *amount;
    if (formula) {
        // The check runs on a copy; the trimmed original is what gets evaluated.
        QString checked = *formula;
        if (!pay::ValidatePayFormula(checked, trial.error, trial.errorPosition, codes)) {
            trial.valid = false;
            return trial;
        }
        QString evaluated = formula->trimmed();
        // The engine's own code list is kept aside and put back once the evaluation returns.
        const pay::FormulaCodeList *before = engine.formulaCodes;
        engine.formulaCodes = &codes;
        trial.formula = pay::EvaluatePayFormula(engine, evaluated, true, false, 0);
        engine.formulaCodes = before;
    }
    // Total is 0 + amount + formula. A part whose box was not ticked counts as 0.
    trial.total = ComputeDouble(0.0, QStringLiteral("+"), trial.amount);
    trial.total = ComputeDouble(trial.total, QStringLiteral("+"), trial.formula);
    return trial;
}

QString TrialTotalText(const FormulaTrial &trial)
{
    return QStringLiteral("Το τελικό ποσό που Υπολογίστηκε(χωρίς το πεδίο 'Πίνακας'), είναι: ") +
           regional::PlainNumberText(trial.total) + QStringLiteral(" Ευρώ");
}

QString TrialAnalysisText(const FormulaTrial &trial)
{
    // Both decimals always show, as the analysis has always shown them (100 gives "100,00").
    return QStringLiteral("Ανάλυση: ['Ποσό'=") + regional::FormatNumber(trial.amount, u"#0.00") +
           QStringLiteral("] + [ 'Τύπος'=") + regional::FormatNumber(trial.formula, u"#0.00") +
           QStringLiteral("]");
}

} // namespace contracts
