#pragma once

#include <QLineEdit>
#include <QString>
#include <optional>

namespace shell {

class WorkingContext;

// A number input: shows its value with DisplayFormat while it has no focus and with Format while
// the user edits it. In both formats "," stands for the grouping symbol and "." for the decimal
// point; the symbols shown are Separator and DecimalPoint. The value it keeps is the value it
// shows: rounded to the decimals of DisplayFormat.
class NumberInput : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(QString DecimalPoint READ DecimalPoint WRITE SetDecimalPoint)
    Q_PROPERTY(QString Separator READ Separator WRITE SetSeparator)
public:
    explicit NumberInput(QWidget *parent = nullptr);

    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString &format);
    QString Format() const { return format_; }
    void SetFormat(const QString &format);
    QString DecimalPoint() const { return decimalPoint_; }
    void SetDecimalPoint(const QString &symbol);
    QString Separator() const { return separator_; }
    void SetSeparator(const QString &symbol);

    // No value when the box is empty or holds no number; while it is typed, the value it will
    // show once left.
    std::optional<double> Value() const;
    // Shows `value`, which the input keeps as its own (Kept).
    void SetValue(std::optional<double> value);
    // What the record behind the input holds for it: the value the program last gave it, or the
    // one that an edit of it last took (Take). What the clerk typed since is still to be taken.
    std::optional<double> Kept() const { return kept_; }
    // Whether the input shows a value typed that the record does not hold yet.
    bool HasTyping() const { return Value() != kept_; }
    // An edit that left `value` is taken: the record holds it, shown in DisplayFormat when the
    // input has no focus. Typing made since stays shown, for its own edit to take.
    void Take(std::optional<double> value);
    // The record holds `value` now: shown, unless typing not yet taken is in the input, which
    // stays shown over it.
    void ShowKept(std::optional<double> value);
    // Shows `shown` again (a value typed and still to be taken, say) over `kept`.
    void PutBack(std::optional<double> shown, std::optional<double> kept);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ShowValue(const QString &format);
    // `value` rounded to the decimals DisplayFormat shows.
    std::optional<double> Shown(std::optional<double> value) const;

    QString displayFormat_ = QStringLiteral("#,###,###,##0.00");
    QString format_ = QStringLiteral("#,###,###,##0.00");
    QString decimalPoint_ = QStringLiteral(",");
    QString separator_ = QStringLiteral(".");
    std::optional<double> value_;
    std::optional<double> kept_;
};

// Adapts the date and number inputs of a window to the locale characters of the context: date
// inputs take "dd/MM/yyyy" with the date symbol, number inputs the decimal and grouping symbols.
// With `mode` other than "0" or `language` "F" the date inputs' calendars get English day titles.
void SetLocaleFormats(QWidget &window, const WorkingContext &context,
                      const QString &language = QStringLiteral("N"),
                      const QString &mode = QStringLiteral("0"));

} // namespace shell
