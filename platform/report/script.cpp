/*
 * Parses print script texts into a ReportScript in two passes. Reader scans each source for "#word
 * { ... }" directives, splits their bodies into items, keeps "##name" sets and "#const" constants,
 * which stay visible to every later source, and expands "$$set" and "$name" references into
 * attributes. Builder then walks the directives in order and applies each attribute through a
 * handler table of its directive, where ValueReader converts and checks one value; it tracks the
 * one open #line until its #lineEnd and at the end checks the field and master-column names of the
 * lines that were kept. Each fault throws Error naming the source and line.
 */
#include "platform/report/script.h"

#include "platform/report/report_error.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>
#include <optional>

namespace report {

namespace {

struct Attribute {
    // Name kept in the case written; Apply matches it case-insensitively. The value has its quotes
    // and constants already resolved, and line is where the item began.
    QString name; // as written
    QString value;
    int line = 0;
};

// One directive as read, with its sets and constants put in.
struct Directive {
    QString word; // lower case, without the hash signs
    std::vector<Attribute> attributes;
    // Only a plain #CacheTable may hold such items; ReadDirective rejects them anywhere else.
    std::vector<Attribute> quoted; // quoted items ("wAA Long"); `value` holds the text
    int line = 0;
    // Index into the sources vector, used to report faults against the right text and to notice a
    // #line left open across sources.
    int source = 0;
};

// Every fault leaves the parse here as an Error reading "in <source name>, line N: what"; being
// noreturn lets callers go on without a return after it.
[[noreturn]] void Fail(const ScriptSource &source, int line, const QString &what)
{
    throw Error(
        QStringLiteral("Σφάλμα στο %1, γραμμή %2: %3").arg(source.name).arg(line).arg(what));
}

bool IsWordChar(QChar c)
{
    // Any Unicode letter or digit counts, so directive words and set names may be Greek.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Reads the texts into directives. Sets and constants live across the texts in order.
class Reader {
public:
    std::vector<Directive> Read(const std::vector<ScriptSource> &sources)
    {
        // Sources are read in order with the same sets and constants, so a name defined in one
        // source is usable in the ones after it but not before, and a redefinition holds from then
        // on.
        for (int s = 0; s < int(sources.size()); ++s)
            ReadSource(sources, s);
        return std::move(directives_);
    }

private:
    void ReadSource(const std::vector<ScriptSource> &sources, int s)
    {
        source_ = &sources[s];
        sourceIndex_ = s;
        text_ = source_->text;
        pos_ = 0;
        line_ = 1;
        while (SkipBlanksAndComments()) {
            // At the top level only blanks, comments and directives may appear; the message shows
            // at most 12 characters, cut at the first line end.
            if (text_[pos_] != QLatin1Char('#'))
                Fail(*source_, line_,
                     QStringLiteral("περιμένω οδηγία που αρχίζει με «#», βρέθηκε «%1».")
                         .arg(text_.mid(pos_, 12).section(QLatin1Char('\n'), 0, 0)));
            ReadDirective();
        }
    }

    // Skips blanks, line ends and comment lines; false at the end of the text.
    bool SkipBlanksAndComments()
    {
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c == QLatin1Char('\n')) {
                ++line_;
                ++pos_;
            } else if (c.isSpace()) {
                ++pos_;
            } else if (c == QLatin1Char('\'')) {
                while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\n'))
                    ++pos_;
            } else {
                // Stops with pos_ on the first significant character.
                return true;
            }
        }
        return false;
    }

    void ReadDirective()
    {
        const int startLine = line_;
        // Steps over the '#'; a second '#' right after it marks a set definition, "##name { ...
        // }".
        ++pos_;
        const bool definesSet = pos_ < text_.size() && text_[pos_] == QLatin1Char('#');
        if (definesSet)
            ++pos_;
        const int wordStart = pos_;
        while (pos_ < text_.size() && IsWordChar(text_[pos_]))
            ++pos_;
        const QString word = text_.mid(wordStart, pos_ - wordStart);
        // Catches "#{" and "# {", where no word follows the hash signs.
        if (word.isEmpty())
            Fail(*source_, startLine, QStringLiteral("λείπει η λέξη της οδηγίας μετά το «#»."));
        // Blanks, line ends and comment lines may stand between the word and its brace.
        if (!SkipBlanksAndComments() || text_[pos_] != QLatin1Char('{'))
            Fail(*source_, startLine,
                 QStringLiteral("μετά την οδηγία «%1» περιμένω «{».").arg(word));
        ++pos_;
        const std::vector<Item> items = ReadBody(startLine, word);
        const QString lower = word.toLower();
        // Quoted items are allowed only in a plain #CacheTable; in a set definition or any other
        // directive they fail with the same message as a missing '='.
        for (const Item &item : items)
            if (item.quoted && (definesSet || lower != QLatin1String("cachetable")))
                Fail(*source_, item.line,
                     QStringLiteral("στην οδηγία «%1» περιμένω όνομα=τιμή, βρέθηκε «%2».")
                         .arg(word, item.text));

        if (definesSet) {
            // A set is stored under its lower-case name already expanded, so it may use earlier
            // sets, and its constants are fixed at definition: redefining a constant later leaves
            // the set unchanged.
            sets_[word.toLower()] = Expand(items, word);
            return;
        }
        // #const, in any case, is consumed here and produces no directive.
        if (lower == QLatin1String("const")) {
            DefineConstants(items);
            return;
        }
        Directive directive;
        directive.word = lower;
        directive.line = startLine;
        directive.source = sourceIndex_;
        // Quoted items keep their text as the value with an empty name; the rest are expanded into
        // attributes, each list keeping its own order.
        for (const Item &item : items)
            if (item.quoted)
                directive.quoted.push_back({QString(), item.text, item.line});
        directive.attributes = Expand(items, word);
        directives_.push_back(std::move(directive));
    }

    struct Item {
        QString text;
        int line = 0;
        // Set by finish only when the item's whole trimmed text is one pair of double quotes.
        bool quoted = false; // the whole item was in double quotes
    };

    // The items of a body up to its closing brace: split at commas and line ends outside double
    // quotes, `\,` kept as a comma, comment lines skipped, blank items dropped.
    std::vector<Item> ReadBody(int startLine, const QString &word)
    {
        std::vector<Item> items;
        QString current;
        // The line the current item starts on. finish resets it after a comma or line end, and
        // since line_ has already advanced at a line end, the next item gets its new line.
        int itemLine = line_;
        bool inQuotes = false;
        // Starts false, so a leading single quote counts as a comment only on the body's later
        // lines; on the brace's own line it is text.
        bool atLineStart = false;
        const auto finish = [&] {
            const QString trimmed = current.trimmed();
            if (!trimmed.isEmpty()) {
                Item item{trimmed, itemLine, false};
                // Quoted only as a whole: "\"wAA Long\"" is, while "x=\"a\"" (no leading quote)
                // and "\"a\" \"b\"" (four quotes) are not.
                if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) &&
                    trimmed.endsWith(QLatin1Char('"')) && trimmed.count(QLatin1Char('"')) == 2) {
                    item.text = trimmed.mid(1, trimmed.size() - 2);
                    item.quoted = true;
                }
                items.push_back(item);
            }
            current.clear();
            itemLine = line_;
        };
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c == QLatin1Char('\n')) {
                ++line_;
                ++pos_;
                // Inside quotes a line end stays in the text and the item goes on; line_ still
                // advances while itemLine keeps the item's first line.
                if (inQuotes) {
                    current += c;
                } else {
                    finish();
                    atLineStart = true;
                }
                continue;
            }
            // Leading blanks of a new line are skipped, and a line whose first significant
            // character is a single quote is dropped to its end.
            if (atLineStart && !inQuotes) {
                if (c.isSpace()) {
                    ++pos_;
                    continue;
                }
                atLineStart = false;
                if (c == QLatin1Char('\'')) {
                    while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\n'))
                        ++pos_;
                    continue;
                }
            }
            ++pos_;
            // "\," gives a literal comma inside or outside quotes; a backslash before anything
            // else is kept as written.
            if (c == QLatin1Char('\\') && pos_ < text_.size() && text_[pos_] == QLatin1Char(',')) {
                current += QLatin1Char(',');
                ++pos_;
            } else if (c == QLatin1Char('"')) {
                // Quotes stay in the text so that finish and Unquoted can recognise them; commas,
                // braces and line ends between them are plain text.
                inQuotes = !inQuotes;
                current += c;
            } else if (!inQuotes && c == QLatin1Char(',')) {
                finish();
            } else if (!inQuotes && c == QLatin1Char('}')) {
                finish();
                return items;
            } else {
                current += c;
            }
        }
        // Reaching the end of the text without the closing brace fails at the directive's own
        // line.
        Fail(*source_, startLine,
             QStringLiteral("το σώμα της οδηγίας «%1» δεν κλείνει με «}».").arg(word));
    }

    // Attributes of the items, sets put in where they are named and constants in the values.
    std::vector<Attribute> Expand(const std::vector<Item> &items, const QString &word)
    {
        std::vector<Attribute> attributes;
        for (const Item &item : items) {
            // Quoted items are left to the caller.
            if (item.quoted)
                continue;
            // A "$$name" item is replaced in place by the set's attributes, matched
            // case-insensitively; they keep the lines recorded when the set was defined.
            if (item.text.startsWith(QLatin1String("$$"))) {
                const QString name = item.text.mid(2).trimmed().toLower();
                const auto set = sets_.find(name);
                if (set == sets_.end())
                    Fail(*source_, item.line,
                         QStringLiteral("το σύνολο «%1» δεν έχει οριστεί.").arg(item.text));
                attributes.insert(attributes.end(), set->second.begin(), set->second.end());
                continue;
            }
            const int equals = int(item.text.indexOf(QLatin1Char('=')));
            // Both a missing '=' and an empty name fail, e.g. "abc" and "=5".
            if (equals <= 0)
                Fail(*source_, item.line,
                     QStringLiteral("στην οδηγία «%1» περιμένω όνομα=τιμή, βρέθηκε «%2».")
                         .arg(word, item.text));
            Attribute attribute;
            attribute.name = item.text.left(equals).trimmed();
            // Only the first '=' splits, so "val=a=b" gives the name "val" and the value "a=b".
            attribute.value = Literal(item.text.mid(equals + 1).trimmed(), item.line);
            attribute.line = item.line;
            attributes.push_back(attribute);
        }
        return attributes;
    }

    // A value in double quotes is taken as written (a quote inside doubled); only a bare
    // $name is a constant.
    QString Literal(const QString &value, int line) const
    {
        // Quoted text is never read as a constant, so "\"$x\"" yields the text $x.
        if (const std::optional<QString> text = Unquoted(value))
            return *text;
        return Constant(value, line);
    }

    static std::optional<QString> Unquoted(const QString &value)
    {
        // "\"a\"\"b\"" yields a"b. A lone quote inside, as in "\"a\"b\"", is not quoted text, and
        // the value then goes to Constant as written.
        if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) ||
            !value.endsWith(QLatin1Char('"')))
            return std::nullopt;
        QString inner = value.mid(1, value.size() - 2);
        // The test for a lone quote runs on a copy with the doubled quotes removed; inner itself
        // changes only in the replace below.
        if (QString(inner).remove(QLatin1String("\"\"")).contains(QLatin1Char('"')))
            return std::nullopt;
        return inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    }

    QString Constant(const QString &value, int line) const
    {
        // The whole value must be '$' and word characters, letters of any script included; "$a b"
        // or "x$a" is returned as written.
        static const QRegularExpression name(QStringLiteral("^\\$[\\w]+$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
        if (!name.match(value).hasMatch())
            return value;
        // Constants are stored in lower case, so "$Name" and "$NAME" find the same one.
        const auto found = constants_.find(value.toLower());
        if (found == constants_.end())
            Fail(*source_, line, QStringLiteral("η σταθερά «%1» δεν έχει οριστεί.").arg(value));
        return found->second;
    }

    void DefineConstants(const std::vector<Item> &items)
    {
        for (const Item &item : items) {
            const int equals = int(item.text.indexOf(QLatin1Char('=')));
            // The name is empty when there is no '=' or it comes first, and then fails the check
            // below.
            const QString name = equals > 0 ? item.text.left(equals).trimmed() : QString();
            // Each item must be unquoted and named "$" plus at least one character; a bare "$=1"
            // fails.
            if (item.quoted || !name.startsWith(QLatin1Char('$')) || name.size() < 2)
                Fail(*source_, item.line,
                     QStringLiteral("στην οδηγία «const» περιμένω $όνομα=τιμή, βρέθηκε «%1».")
                         .arg(item.text));
            // The value goes through Literal, so a constant may be quoted text or another constant
            // defined before it; a redefinition overwrites.
            constants_[name.toLower()] = Literal(item.text.mid(equals + 1).trimmed(), item.line);
        }
    }

    const ScriptSource *source_ = nullptr;
    int sourceIndex_ = 0;
    QString text_;
    int pos_ = 0;
    int line_ = 1;
    // Sets and constants are keyed in lower case and kept across all sources of one Read.
    std::map<QString, std::vector<Attribute>> sets_;
    std::map<QString, QString> constants_;
    std::vector<Directive> directives_;
};

// --- Values --------------------------------------------------------------------------------

class ValueReader {
public:
    // value_ is the trimmed copy the typed readings use, while Text returns the value as written.
    // The reader holds references to source and attribute, so it must not outlive them; Apply
    // makes one for each attribute.
    ValueReader(const ScriptSource &source, const Attribute &attribute)
        : source_(source), attribute_(attribute), value_(attribute.value.trimmed())
    {
    }

    [[noreturn]] void Bad(const QString &expected) const
    {
        // The message quotes the value as written and the attribute's name.
        Fail(source_, attribute_.line,
             QStringLiteral("η τιμή «%1» του «%2» δεν είναι %3.")
                 .arg(attribute_.value, attribute_.name, expected));
    }

    QString Text() const { return attribute_.value; }

    bool Switch() const
    {
        // Case-insensitive after trimming: T, 1, -1 and TRUE are true, F, 0 and FALSE false;
        // anything else, such as "yes", fails.
        const QString v = value_.toUpper();
        if (v == QLatin1String("T") || v == QLatin1String("1") || v == QLatin1String("-1") ||
            v == QLatin1String("TRUE"))
            return true;
        if (v == QLatin1String("F") || v == QLatin1String("0") || v == QLatin1String("FALSE"))
            return false;
        Bad(QStringLiteral("T ή F"));
    }

    double Number(const QString &text) const
    {
        bool ok = false;
        QString t = text.trimmed();
        // A decimal comma is taken, "2,5" giving 2.5; in script text it must be written "\," or
        // inside quotes, since a bare comma splits items. Negative numbers fail, so every length
        // and percentage is at least 0.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        const double v = t.toDouble(&ok);
        if (!ok || v < 0)
            Bad(QStringLiteral("αριθμός"));
        return v;
    }

    // "10mm" or "10": millimetres.
    double Millimetres() const
    {
        // The suffix is matched in any case and blanks before it are trimmed by Number, so "10 MM"
        // gives 10.
        QString t = value_;
        if (t.endsWith(QLatin1String("mm"), Qt::CaseInsensitive))
            t.chop(2);
        return Number(t);
    }

    // "20%" or "20": per cent.
    double Percent() const
    {
        QString t = value_;
        if (t.endsWith(QLatin1Char('%')))
            t.chop(1);
        return Number(t);
    }

    LineHeight Height() const
    {
        QString t = value_;
        // "5mm" gives {5, false}; "2L", "2l" and "2" give {2, true}.
        if (t.endsWith(QLatin1String("mm"), Qt::CaseInsensitive)) {
            t.chop(2);
            return {Number(t), false};
        }
        if (t.endsWith(QLatin1Char('L'), Qt::CaseInsensitive))
            t.chop(1);
        return {Number(t), true};
    }

    FontSize Size() const
    {
        QString t = value_;
        // "+2" gives {2, true} and "-1" gives {-1, true}; "#10" and "10" give {10, false}. An
        // absolute size of 0 fails, and "--1" fails in Number.
        if (t.startsWith(QLatin1Char('+')))
            return {Number(t.mid(1)), true};
        if (t.startsWith(QLatin1Char('-')))
            return {-Number(t.mid(1)), true};
        if (t.startsWith(QLatin1Char('#')))
            t = t.mid(1);
        const double points = Number(t);
        if (points <= 0)
            Bad(QStringLiteral("μέγεθος γραμμάτων"));
        return {points, false};
    }

    FontStyle Style() const
    {
        FontStyle style;
        // Letters combine in any order and case: "BI" sets bold and italic, "N" adds nothing, so
        // "N" or an empty value leaves all three off.
        for (const QChar c : value_.toUpper()) {
            if (c == QLatin1Char('B'))
                style.bold = true;
            else if (c == QLatin1Char('I'))
                style.italic = true;
            else if (c == QLatin1Char('U'))
                style.underline = true;
            else if (c != QLatin1Char('N'))
                Bad(QStringLiteral("B, I, U ή N"));
        }
        return style;
    }

    // "(r:g:b)".
    QColor Colour() const
    {
        // Blanks are allowed inside, as in "( 255 : 0 : 0 )"; the pattern lets through up to three
        // digits, so values above 255 are caught below.
        static const QRegularExpression form(
            QStringLiteral("^\\(\\s*(\\d{1,3})\\s*:\\s*(\\d{1,3})\\s*:\\s*(\\d{1,3})\\s*\\)$"));
        const auto match = form.match(value_);
        if (!match.hasMatch())
            Bad(QStringLiteral("χρώμα (κόκκινο:πράσινο:μπλε)"));
        const int r = match.captured(1).toInt(), g = match.captured(2).toInt(),
                  b = match.captured(3).toInt();
        if (r > 255 || g > 255 || b > 255)
            Bad(QStringLiteral("χρώμα με τιμές 0 έως 255"));
        return QColor(r, g, b);
    }

    Wrap WrapMode() const
    {
        const QString v = value_.toLower();
        // "fix" and "1" both give {Clip, 1}, "var" gives {Grow, 0} and "3" gives {Capped, 3}; 0, a
        // negative count or other text fails.
        if (v == QLatin1String("fix"))
            return {Wrap::Clip, 1};
        if (v == QLatin1String("var"))
            return {Wrap::Grow, 0};
        bool ok = false;
        const int lines = v.toInt(&ok);
        if (!ok || lines < 1)
            Bad(QStringLiteral("fix, var ή αριθμός γραμμών"));
        return {lines == 1 ? Wrap::Clip : Wrap::Capped, lines};
    }

    template <typename T> T Keyword(const std::vector<std::pair<const char *, T>> &words) const
    {
        QStringList names;
        for (const auto &[word, result] : words) {
            // Case-insensitive whole-value match, first in list order; on no match the message
            // lists every word offered.
            if (value_.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                return result;
            names << QString::fromLatin1(word);
        }
        Bad(names.join(QStringLiteral(", ")));
    }

private:
    const ScriptSource &source_;
    const Attribute &attribute_;
    QString value_;
};

using Handler = std::function<void(const ValueReader &)>;

// Applies each attribute through the handler of its name; an unknown name is a fault.
void Apply(const ScriptSource &source, const Directive &directive,
           const std::map<QString, Handler> &handlers)
{
    // Attributes are applied in the order they were written, so for a name given twice, including
    // one brought in by a $$set, the later value wins.
    for (const Attribute &attribute : directive.attributes) {
        const auto handler = handlers.find(attribute.name.toLower());
        if (handler == handlers.end())
            Fail(source, attribute.line,
                 QStringLiteral("η οδηγία «%1» δεν έχει το χαρακτηριστικό «%2».")
                     .arg(directive.word, attribute.name));
        handler->second(ValueReader(source, attribute));
    }
}

const std::vector<std::pair<const char *, HAlign>> kHAligns = {
    {"left", HAlign::Left}, {"right", HAlign::Right}, {"center", HAlign::Center}};
const std::vector<std::pair<const char *, VAlign>> kVAligns = {
    {"top", VAlign::Top}, {"mid", VAlign::Mid}, {"bottom", VAlign::Bottom}};

std::map<QString, Handler> FrameHandlers(Frame &frame)
{
    // The handlers hold frame by reference, so the map must not outlive it; #line and #col each
    // add their own handlers to these.
    return {
        {QStringLiteral("lt"), [&](const ValueReader &v) { frame.top = v.Switch(); }},
        {QStringLiteral("lb"), [&](const ValueReader &v) { frame.bottom = v.Switch(); }},
        {QStringLiteral("ll"), [&](const ValueReader &v) { frame.left = v.Switch(); }},
        {QStringLiteral("lr"), [&](const ValueReader &v) { frame.right = v.Switch(); }},
    };
}

CacheColumn ReadCacheColumn(const ScriptSource &source, const Attribute &item)
{
    // "Name Type" or "Name Type(n)", the name beginning with an ASCII letter; the type is matched
    // in any case below.
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z][A-Za-z0-9_]*)\\s+([A-Za-z]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?$"));
    const auto match = form.match(item.value.trimmed());
    if (!match.hasMatch())
        Fail(source, item.line,
             QStringLiteral("η στήλη «%1» δεν γράφεται ως «όνομα τύπος».").arg(item.value));
    CacheColumn column;
    column.name = match.captured(1);
    const QString type = match.captured(2).toLower();
    const bool hasLength = !match.captured(3).isEmpty();
    static const std::map<QString, ColumnType> types = {
        {QStringLiteral("long"), ColumnType::Long},
        {QStringLiteral("integer"), ColumnType::Integer},
        {QStringLiteral("double"), ColumnType::Double},
        {QStringLiteral("date"), ColumnType::Date},
        {QStringLiteral("text"), ColumnType::Text},
        {QStringLiteral("memo"), ColumnType::Memo}};
    const auto found = types.find(type);
    // A length is accepted only on TEXT, so "Amount Double(8)" fails.
    if (found == types.end() || (hasLength && found->second != ColumnType::Text))
        Fail(source, item.line,
             QStringLiteral("ο τύπος της στήλης «%1» δεν είναι Long, Integer, Double, Date, "
                            "TEXT(n) ή MEMO.")
                 .arg(item.value.trimmed()));
    column.type = found->second;
    // TEXT without a length gets 255; every other type gets 0.
    column.length =
        found->second == ColumnType::Text ? (hasLength ? match.captured(3).toInt() : 255) : 0;
    return column;
}

EngineField ReadEngineField(const ValueReader &v, QString &field)
{
    const QString text = v.Text().trimmed();
    // A value not starting with '[' names a cache column and returns None; CheckFields later
    // requires that column to exist.
    if (!text.startsWith(QLatin1Char('['))) {
        field = text;
        return EngineField::None;
    }
    // A bracketed value must be one of the four words, in any case, e.g. "[pageno]"; field is
    // cleared so CheckFields skips it, and any other bracketed word fails.
    field.clear();
    return v.Keyword<EngineField>({{"[date]", EngineField::Date},
                                   {"[PageNo]", EngineField::PageNo},
                                   {"[LPageNo]", EngineField::LastPageNo},
                                   {"[LOGO1]", EngineField::Logo}});
}

// Builds the typed script from the directives.
class Builder {
public:
    // Keeps a reference to sources, which must outlive the builder; directives refer to them by
    // index.
    explicit Builder(const std::vector<ScriptSource> &sources) : sources_(sources) {}

    ReportScript Build(const std::vector<Directive> &directives)
    {
        for (const Directive &directive : directives)
            Take(directive);
        // A #line still open after the last directive fails at the line that opened it.
        if (open_)
            Fail(sources_[openSource_], open_->line,
                 QStringLiteral("η γραμμή «%1» δεν κλείνει με «#lineEnd».").arg(open_->spec.key));
        // Runs only after all directives, so #CacheTable and #mcol may come after the lines that
        // use them.
        CheckFields();
        return std::move(script_);
    }

private:
    struct OpenLine {
        LineSpec spec;
        int line = 0;
        int serial = 0;
    };

    void Take(const Directive &d)
    {
        const ScriptSource &source = sources_[d.source];
        // A #line must close in the source that opened it; the first directive of the next source
        // while one is open fails.
        if (open_ && d.source != openSource_)
            Fail(sources_[openSource_], open_->line,
                 QStringLiteral("η γραμμή «%1» δεν κλείνει με «#lineEnd».").arg(open_->spec.key));
        const QString &w = d.word;
        // Words arrive in lower case from Reader, so these compare exactly.
        if (w == QLatin1String("cachetable"))
            CacheTable(source, d);
        else if (w == QLatin1String("page"))
            Page(source, d);
        else if (w == QLatin1String("pageframe"))
            PageFrameOf(source, d);
        else if (w == QLatin1String("mcol"))
            Master(source, d);
        else if (w == QLatin1String("line"))
            Line(source, d);
        else if (w == QLatin1String("col"))
            Col(source, d);
        else if (w == QLatin1String("lineend"))
            LineEnd(source, d);
        else
            Fail(source, d.line, QStringLiteral("άγνωστη οδηγία «#%1».").arg(w));
    }

    void CacheTable(const ScriptSource &source, const Directive &d)
    {
        // Only quoted columns are taken; any name=value attribute, a $$set included, fails.
        if (!d.attributes.empty())
            Fail(source, d.attributes.front().line,
                 QStringLiteral("η οδηγία «CacheTable» δέχεται μόνο στήλες σε εισαγωγικά."));
        std::vector<CacheColumn> columns;
        QHash<QString, int> seen;
        for (const Attribute &item : d.quoted) {
            CacheColumn column = ReadCacheColumn(source, item);
            const QString folded = column.name.toLower();
            // Column names are compared case-insensitively, and a name beginning with two
            // underscores is refused with the same message.
            if (seen.contains(folded) || folded.startsWith(QLatin1String("__")))
                Fail(source, item.line,
                     QStringLiteral("η στήλη «%1» δηλώνεται δύο φορές.").arg(column.name));
            seen.insert(folded, 1);
            columns.push_back(column);
        }
        // Each #CacheTable replaces the whole column list of any earlier one.
        script_.cacheColumns = std::move(columns);
    }

    void Page(const ScriptSource &source, const Directive &d)
    {
        // Every #page writes into the one PageSpec, so a later #page overwrites only the
        // attributes it names.
        PageSpec &p = script_.page;
        Apply(
            source, d,
            {{QStringLiteral("orientation"),
              [&](const ValueReader &v) {
                  p.landscape = v.Keyword<bool>({{"P", false}, {"L", true}});
              }},
             {QStringLiteral("font"),
              [&](const ValueReader &v) { p.fontFamily = v.Text().trimmed(); }},
             {QStringLiteral("fontsize"),
              [&](const ValueReader &v) {
                  const FontSize size = v.Size();
                  // A relative size is added to the page's size so far, e.g. fontsize=+2 after 10
                  // gives 12, so order within and across #page directives matters.
                  p.fontSize = size.relative ? p.fontSize + size.points : size.points;
              }},
             {QStringLiteral("lm"), [&](const ValueReader &v) { p.leftMargin = v.Millimetres(); }},
             {QStringLiteral("rm"), [&](const ValueReader &v) { p.rightMargin = v.Millimetres(); }},
             {QStringLiteral("tm"), [&](const ValueReader &v) { p.topMargin = v.Millimetres(); }},
             {QStringLiteral("bm"),
              [&](const ValueReader &v) { p.bottomMargin = v.Millimetres(); }},
             {QStringLiteral("logo"), [&](const ValueReader &v) { p.logo = v.Switch(); }},
             {QStringLiteral("date"), [&](const ValueReader &v) { p.date = v.Switch(); }},
             {QStringLiteral("pageno"), [&](const ValueReader &v) { p.pageNumber = v.Switch(); }},
             {QStringLiteral("color"), [&](const ValueReader &v) { p.colour = v.Switch(); }}});
    }

    void PageFrameOf(const ScriptSource &source, const Directive &d)
    {
        PageFrame &f = script_.pageFrame;
        Apply(source, d,
              {{QStringLiteral("lt"), [&](const ValueReader &v) { f.top = v.Switch(); }},
               {QStringLiteral("lb"), [&](const ValueReader &v) { f.bottom = v.Switch(); }}});
    }

    // A master column of a key already read takes the attributes given, keeping the others.
    void Master(const ScriptSource &source, const Directive &d)
    {
        MasterColumn m;
        MasterColumn *existing = nullptr;
        // The key is looked up before the attributes are applied: "#mcol {key=Amount, w=20}" then
        // "#mcol {key=amount, vis=F}" leaves one column, 20% wide and hidden.
        for (const Attribute &attribute : d.attributes)
            if (attribute.name.compare(QLatin1String("key"), Qt::CaseInsensitive) == 0)
                for (MasterColumn &column : script_.masterColumns)
                    if (column.key.compare(attribute.value.trimmed(), Qt::CaseInsensitive) == 0)
                        existing = &column;
        if (existing)
            m = *existing;
        Apply(source, d,
              {{QStringLiteral("key"), [&](const ValueReader &v) { m.key = v.Text().trimmed(); }},
               {QStringLiteral("w"), [&](const ValueReader &v) { m.width = v.Percent(); }},
               {QStringLiteral("label"), [&](const ValueReader &v) { m.label = v.Text(); }},
               {QStringLiteral("vis"), [&](const ValueReader &v) { m.visible = v.Switch(); }}});
        // Every master column needs a key, whether given now or carried over from the earlier one.
        if (m.key.isEmpty())
            Fail(source, d.line, QStringLiteral("η κύρια στήλη δεν έχει «key»."));
        // An existing column is updated in place, keeping the position where its key first
        // appeared.
        if (existing)
            *existing = m;
        else
            script_.masterColumns.push_back(m);
    }

    void Line(const ScriptSource &source, const Directive &d)
    {
        // Lines do not nest; each #line must be closed by #lineEnd before the next.
        if (open_)
            Fail(source, d.line,
                 QStringLiteral("νέα γραμμή πριν κλείσει η «%1» με «#lineEnd».")
                     .arg(open_->spec.key));
        OpenLine open;
        open.line = d.line;
        // Numbers each #line from 1, tying the field uses of its columns to this occurrence of the
        // key.
        open.serial = ++serials_;
        LineSpec &l = open.spec;
        std::map<QString, Handler> handlers = FrameHandlers(l.frame);
        // insert keeps any entry already present, but these names differ from the frame's lt, lb,
        // ll and lr.
        handlers.insert(
            {{QStringLiteral("key"), [&](const ValueReader &v) { l.key = v.Text().trimmed(); }},
             {QStringLiteral("linetype"),
              [&](const ValueReader &v) {
                  l.type = v.Keyword<LineType>({{"PageHeader", LineType::PageHeader},
                                                {"PageFooter", LineType::PageFooter},
                                                {"Band", LineType::Band}});
              }},
             {QStringLiteral("label"), [&](const ValueReader &v) { l.label = v.Text(); }},
             {QStringLiteral("h"), [&](const ValueReader &v) { l.height = v.Height(); }},
             {QStringLiteral("valign"),
              [&](const ValueReader &v) { l.vAlign = v.Keyword(kVAligns); }},
             {QStringLiteral("fontsize"), [&](const ValueReader &v) { l.fontSize = v.Size(); }},
             {QStringLiteral("fontstyle"), [&](const ValueReader &v) { l.fontStyle = v.Style(); }},
             {QStringLiteral("vis"), [&](const ValueReader &v) { l.visible = v.Switch(); }},
             {QStringLiteral("wrap"), [&](const ValueReader &v) { l.wrap = v.WrapMode(); }},
             {QStringLiteral("w"), [&](const ValueReader &v) { l.width = v.Percent(); }},
             {QStringLiteral("backcolor"),
              [&](const ValueReader &v) { l.backColor = v.Colour(); }}});
        Apply(source, d, handlers);
        if (l.key.isEmpty())
            Fail(source, d.line, QStringLiteral("η γραμμή δεν έχει «key»."));
        // The line becomes open only once its key has been checked; #col and #lineEnd then work on
        // open_.
        open_ = std::move(open);
        openSource_ = d.source;
    }

    void Col(const ScriptSource &source, const Directive &d)
    {
        // A #col outside a #line fails.
        if (!open_)
            Fail(source, d.line, QStringLiteral("στήλη «#col» έξω από γραμμή «#line»."));
        ColumnSpec c;
        std::map<QString, Handler> handlers = FrameHandlers(c.frame);
        handlers.insert(
            {{QStringLiteral("mcol"),
              [&](const ValueReader &v) { c.masterKey = v.Text().trimmed(); }},
             {QStringLiteral("w"), [&](const ValueReader &v) { c.width = v.Percent(); }},
             {QStringLiteral("halign"),
              [&](const ValueReader &v) { c.hAlign = v.Keyword(kHAligns); }},
             {QStringLiteral("valign"),
              [&](const ValueReader &v) { c.vAlign = v.Keyword(kVAligns); }},
             {QStringLiteral("val"), [&](const ValueReader &v) { c.value = v.Text(); }},
             {QStringLiteral("field"),
              [&](const ValueReader &v) { c.engineField = ReadEngineField(v, c.field); }},
             {QStringLiteral("format"),
              [&](const ValueReader &v) { c.format = v.Text().trimmed(); }},
             {QStringLiteral("wrap"), [&](const ValueReader &v) { c.wrap = v.WrapMode(); }},
             {QStringLiteral("fontstyle"), [&](const ValueReader &v) { c.fontStyle = v.Style(); }},
             {QStringLiteral("fontsize"), [&](const ValueReader &v) { c.fontSize = v.Size(); }},
             {QStringLiteral("forecolor"),
              [&](const ValueReader &v) { c.foreColor = v.Colour(); }}});
        Apply(source, d, handlers);
        // Columns are kept in the order written.
        open_->spec.columns.push_back(c);
        // Field and master names are recorded with the line's serial and checked only if this
        // occurrence of the line is the one kept.
        fieldUses_.push_back({d.source, d.line, open_->serial, c.field, c.masterKey});
    }

    void LineEnd(const ScriptSource &source, const Directive &d)
    {
        if (!open_)
            Fail(source, d.line, QStringLiteral("«#lineEnd» χωρίς «#line»."));
        LineSpec line = std::move(open_->spec);
        // The latest closed line of each key, in any case, holds the kept serial, so the columns
        // of an earlier line with that key go unchecked.
        keptSerials_[line.key.toLower()] = open_->serial;
        open_.reset();
        // A line whose key exists replaces the earlier one in place, keeping the position where
        // the key first appeared; otherwise it is appended.
        for (LineSpec &existing : script_.lines) {
            if (existing.key.compare(line.key, Qt::CaseInsensitive) == 0) {
                existing = std::move(line);
                return;
            }
        }
        script_.lines.push_back(std::move(line));
    }

    // Every cache field named by a line that is kept, and every master column a column names,
    // must be declared.
    void CheckFields() const
    {
        // Collects the serials that survived; uses from replaced lines are skipped.
        QSet<int> kept;
        for (const auto &[key, serial] : keptSerials_)
            kept.insert(serial);
        for (const FieldUse &use : fieldUses_) {
            if (!kept.contains(use.serial))
                continue;
            // Both lookups ignore case, as FindByKey does.
            if (!use.field.isEmpty() && !script_.Column(use.field))
                Fail(sources_[use.source], use.line,
                     QStringLiteral("το πεδίο «%1» δεν είναι στήλη του «CacheTable».")
                         .arg(use.field));
            if (!use.master.isEmpty() && !script_.Master(use.master))
                Fail(sources_[use.source], use.line,
                     QStringLiteral("η κύρια στήλη «%1» δεν έχει οριστεί με «#mcol».")
                         .arg(use.master));
        }
    }

    struct FieldUse {
        int source = 0;
        int line = 0;
        int serial = 0;
        QString field;
        QString master;
    };

    const std::vector<ScriptSource> &sources_;
    ReportScript script_;
    // At most one line is open at a time; openSource_ records which source opened it.
    std::optional<OpenLine> open_;
    int openSource_ = 0;
    std::vector<FieldUse> fieldUses_;
    // Lower-case line key to the serial of its latest closed #line.
    std::map<QString, int> keptSerials_;
    int serials_ = 0;
};

// Linear, case-insensitive search returning the first match or null; Builder allows no two lines,
// master columns or cache columns with the same key, so at most one can match.
template <typename T>
const T *FindByKey(const std::vector<T> &items, const QString &key, QString T::*member)
{
    for (const T &item : items)
        if ((item.*member).compare(key, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

} // namespace

const LineSpec *ReportScript::Line(const QString &key) const
{
    return FindByKey(lines, key, &LineSpec::key);
}

const MasterColumn *ReportScript::Master(const QString &key) const
{
    return FindByKey(masterColumns, key, &MasterColumn::key);
}

const CacheColumn *ReportScript::Column(const QString &name) const
{
    return FindByKey(cacheColumns, name, &CacheColumn::name);
}

ReportScript ParseScripts(const std::vector<ScriptSource> &sources)
{
    // Reader finishes all sources before Builder starts, so a reading fault in any source stops
    // the parse before any directive is built; any Error reaches the caller and no script is
    // returned.
    Reader reader;
    const std::vector<Directive> directives = reader.Read(sources);
    return Builder(sources).Build(directives);
}

QString ScriptValue(const QString &text)
{
    QString value = text;
    // Commas are escaped first, quoted or not, because ReadBody turns "\," back into a comma
    // either way.
    value.replace(QLatin1Char(','), QLatin1String("\\,"));
    // Quoted, a value is read as written: not as a constant, not cut at a brace or a line end.
    if (value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('\n')) ||
        value.contains(QLatin1Char('"')) || value.startsWith(QLatin1Char('$')) ||
        value != value.trimmed())
        value = QLatin1Char('"') + value.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                QLatin1Char('"');
    // The value reads back unchanged through Literal: e.g. a,"b" becomes "a\,""b""" with its
    // quotes, and $x becomes "$x" so it is not taken for a constant.
    return value;
}

} // namespace report
