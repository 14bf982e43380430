#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

namespace shell {

class WorkingContext;

// Eight digits typed without the date symbol, day, month and year in that order ("30112025"), as
// the date they spell; none for any other text or digits that spell no date.
std::optional<QDate> DigitsDate(QStringView text);

// A date typed as text ("dd/mm/yyyy" with the regional date symbol, or its eight digits alone,
// "ddmmyyyy", shown with the symbol once the box loses the focus). Unlike a spin box it may hold
// an empty or invalid text, which the change dialogs turn into today's date.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    DateBox(const WorkingContext &context, QWidget *parent = nullptr);

    // The date the text reads as by the regional settings, or as eight digits; none for an empty
    // or invalid text.
    std::optional<QDate> Date() const;
    // The date `text` reads as, as Date() reads the box's own.
    std::optional<QDate> DateOf(const QString &text) const;
    // Shows `date` (none: empty), which the box keeps as its own (Kept).
    void SetDate(const QDate &date);
    // What the record behind the box holds for it: the text the program last gave it, or the one
    // an edit of it last took (Take). A box no edit handles keeps what the program gave it.
    QString Kept() const { return kept_; }
    bool HasTyping() const { return text() != kept_; }
    void Take(const QString &text) { kept_ = text; }
    // The record holds `date` now: shown, unless typing not yet taken is in the box.
    void ShowKept(const QDate &date);
    // Shows `shown` over `kept`.
    void PutBack(const QString &shown, const QString &kept);
    // `date` as SetDate writes it, with the regional date symbol.
    QString DateText(const QDate &date) const;
    // The text as the box shows it once left: eight digits that spell a date, with the symbol.
    QString LeftText() const;

signals:
    void focusEntered();
    void focusLeft();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // `date` as the box shows it: empty for none.
    QString ShownText(const QDate &date) const;
    // Rewrites eight digits that spell a date with the date symbol; any other text stays.
    void ShowDigitsAsDate();

    const WorkingContext &context_;
    QString kept_;
};

} // namespace shell
