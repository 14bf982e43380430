#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

// The report definition language, read into a typed description of one report.
//
// A script is a list of directives, each a word after "#" and a body in braces:
//
//     ' a comment line
//     #const {$w20=20%, $Red=(255:0:0)}
//     ##PH4_Line {LineType=PageHeader, H=5mm}
//     #CacheTable {"wAA Long", "SurName TEXT(40)", "wAmnt Double"}
//     #page {$$pageDef1, orientation=L}
//     #mcol {key=c1, w=$w20, label=Επώνυμο}
//     #line {key=D1, H=5mm} #col {mCol=c1, field=SurName}
//       #col {field=wAmnt, format=#\,###\,##0.00, hAlign=right} #lineEnd {}
//
// Attributes are name=value, separated by commas or line ends; `\,` is a comma inside a value and
// a value in double quotes keeps commas and braces. Words, names and keywords are read without
// regard to case. "##name" defines a set of attributes that "$$name" stands for inside another
// body (attributes after it override it); "$name" stands for a constant of #const. In a `val`
// text the engine fields [date], [PageNo] and [LPageNo] are replaced when the page prints.
namespace report {

enum class ColumnType { Long, Integer, Double, Date, Text, Memo };

struct CacheColumn {
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 0; // characters of a TEXT(n) column
};

enum class HAlign { Left, Right, Center };
enum class VAlign { Top, Mid, Bottom };
enum class LineType { Band, PageHeader, PageFooter };

// A line height: millimetres, or text lines of the line's font.
struct LineHeight {
    double value = 1;
    bool inLines = true;
};

// A font size: points, or points added to the size the line or column inherits.
struct FontSize {
    double points = 0;
    bool relative = false;
};

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Frame lines of a line or a cell; unset sides are not drawn.
struct Frame {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
};

// How a text longer than its cell prints: one line cut at the cell's edge, as many lines as it
// needs (the row grows), or at most `lines` lines.
struct Wrap {
    enum Kind { Clip, Grow, Capped };
    Kind kind = Clip;
    int lines = 1;
};

// The fields the engine fills itself.
enum class EngineField { None, Date, PageNo, LastPageNo, Logo };

struct ColumnSpec {
    QString masterKey;           // mCol
    std::optional<double> width; // % of the printable width
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    QString value; // val: a fixed text
    QString field; // a cache column
    EngineField engineField = EngineField::None;
    QString format;
    std::optional<Wrap> wrap;
    std::optional<FontStyle> fontStyle;
    std::optional<FontSize> fontSize;
    std::optional<QColor> foreColor;
    Frame frame;
};

struct LineSpec {
    QString key;
    LineType type = LineType::Band;
    QString label;
    std::optional<LineHeight> height;
    VAlign vAlign = VAlign::Mid;
    std::optional<FontSize> fontSize;
    std::optional<FontStyle> fontStyle;
    Frame frame;
    bool visible = true;
    std::optional<Wrap> wrap;
    std::optional<double> width; // % of the printable width the columns share
    std::optional<QColor> backColor;
    std::vector<ColumnSpec> columns;
};

struct MasterColumn {
    QString key;
    std::optional<double> width;
    QString label;
    bool visible = true;
};

struct PageSpec {
    bool landscape = false;
    QString fontFamily;
    double fontSize = 8;
    double leftMargin = 10; // millimetres
    double rightMargin = 10;
    double topMargin = 10;
    double bottomMargin = 10;
    bool logo = true;
    bool date = true;
    bool pageNumber = true;
    bool colour = true;
};

struct PageFrame {
    bool top = false;
    bool bottom = false;
};

struct ReportScript {
    std::vector<CacheColumn> cacheColumns;
    PageSpec page;
    PageFrame pageFrame;
    std::vector<MasterColumn> masterColumns;
    std::vector<LineSpec> lines; // in script order

    // Without regard to case; nullptr when there is none.
    const LineSpec *Line(const QString &key) const;
    const MasterColumn *Master(const QString &key) const;
    const CacheColumn *Column(const QString &name) const;
};

// One text of a report with the name its error messages give ("κοινό σενάριο").
struct ScriptSource {
    QString name;
    QString text;
};

// Reads the texts in order, as one script: a later set, constant or line of the same key
// replaces an earlier one (a line keeps its place), and the attributes of a later #page,
// #pageFrame or #mcol of the same key override earlier ones. Throws Error naming the text and
// the line at the first fault.
ReportScript ParseScripts(const std::vector<ScriptSource> &sources);

// A value written so that the script reader gives it back unchanged (commas escaped; quoted, with
// its quotes doubled, when it holds braces, quotes or line ends, or begins with "$").
QString ScriptValue(const QString &text);

} // namespace report
