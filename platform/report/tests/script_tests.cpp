/*
 * Checks the report script reader: ParseScripts over a common script followed by a report script,
 * the errors it raises, ScriptValue's quoting, and ReportScriptText's assembly of script files.
 * Read cases pair a script with a check of the parsed ReportScript. Error cases pair a broken
 * script with the line and the words its Error must carry. The last tests build scripts from the
 * data directory or from a temporary folder. Parse always passes the common text first, so later
 * definitions in the report script override the common ones.
 */
#include "platform/report/report_engine.h"
#include "platform/report/script.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Names the two scripts in order; errors use a script's name together with a line counted within
// that script.
ReportScript Parse(const QString &common, const QString &script)
{
    return ParseScripts(
        {{QStringLiteral("κοινό σενάριο"), common}, {QStringLiteral("σενάριο"), script}});
}

// Cache columns for cases that need fields: wAA, SurName and wAmnt.
const QString kTable =
    QStringLiteral("#CacheTable {\"wAA Long\", \"SurName TEXT(40)\", \"wAmnt Double\"}\n");

// A script pair and the checks to run on its parse; check runs only if parsing threw nothing.
struct ReadCase {
    const char *name;
    QString common;
    QString script;
    std::function<void(const ReportScript &)> check;
};

class ScriptReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScriptReadTest, Reads)
{
    const ReadCase &c = GetParam();
    try {
        // An Error becomes a failure that carries its text, so a rejected script shows why.
        c.check(Parse(c.common, c.script));
    } catch (const Error &error) {
        FAIL() << error.text().toStdString();
    }
}

const ReadCase kReadCases[] = {
    {"TheSevenTypes",
     {},
     QStringLiteral("#CacheTable {\"a Long\", \"b Integer\", \"c Double\", \"d Date\",\n"
                    "  \"e TEXT(40)\", \"f Text(50)\", \"g MEMO\"}"),
     [](const ReportScript &s) {
         // Type names match regardless of case (TEXT and Text), a TEXT size gives the length, and
         // the declaration may run over several lines.
         ASSERT_EQ(s.cacheColumns.size(), 7u);
         const ColumnType types[] = {ColumnType::Long, ColumnType::Integer, ColumnType::Double,
                                     ColumnType::Date, ColumnType::Text,    ColumnType::Text,
                                     ColumnType::Memo};
         for (int i = 0; i < 7; ++i)
             EXPECT_EQ(s.cacheColumns[i].type, types[i]) << i;
         EXPECT_EQ(s.cacheColumns[4].length, 40);
         EXPECT_EQ(s.cacheColumns[5].length, 50);
     }},
    {"Page",
     {},
     QStringLiteral("#page {orientation=L, Font=Arial Greek, FontSize=9, LM=12mm, RM=11mm,\n"
                    "       TM=8mm, BM=7mm, Logo=F, Date=F, PageNo=F, Color=F}\n"
                    "#pageFrame {LT=1, LB=0}"),
     [](const ReportScript &s) {
         const PageSpec &p = s.page;
         // orientation=L means landscape, margins given in mm keep their millimetre numbers, and F
         // turns off each of logo, date, page number and colour.
         EXPECT_TRUE(p.landscape);
         EXPECT_EQ(p.fontFamily, QStringLiteral("Arial Greek"));
         EXPECT_DOUBLE_EQ(p.fontSize, 9);
         EXPECT_DOUBLE_EQ(p.leftMargin, 12);
         EXPECT_DOUBLE_EQ(p.rightMargin, 11);
         EXPECT_DOUBLE_EQ(p.topMargin, 8);
         EXPECT_DOUBLE_EQ(p.bottomMargin, 7);
         EXPECT_FALSE(p.logo || p.date || p.pageNumber || p.colour);
         // LT=1 sets the top frame and LB=0 clears the bottom one.
         EXPECT_TRUE(s.pageFrame.top);
         EXPECT_FALSE(s.pageFrame.bottom);
     }},
    {"MasterColumnsWithWidthConstants",
     {},
     QStringLiteral("#const {$w20=20%}\n#mcol {key=c1, w=$w20, label=Επώνυμο}\n"
                    "#mcol {key=c2, label=Όνομα, vis=F}"),
     [](const ReportScript &s) {
         ASSERT_EQ(s.masterColumns.size(), 2u);
         // $w20 stands for 20% and reads as the width 20; a column without w has no width at all.
         EXPECT_DOUBLE_EQ(*s.masterColumns[0].width, 20);
         EXPECT_EQ(s.masterColumns[0].label, QStringLiteral("Επώνυμο"));
         EXPECT_FALSE(s.masterColumns[1].width);
         EXPECT_FALSE(s.masterColumns[1].visible);
     }},
    {"LineAndColumnAttributes",
     {},
     kTable +
         QStringLiteral(
             "#const {$Red=(255:0:0)}\n"
             "#line {key=PH61, LineType=PageHeader, Label=Επικεφαλίδες, H=1.3L, vAlign=top,\n"
             "       FontSize=+1, FONTSTYLE=B, LT=1, LB=1, LL=0, LR=1, vis=F, wrap=var, W=90%,\n"
             "       BackColor=$Red}\n"
             "  #col {halign=Left, val=Α/Α, W=10%} #col {hAlign=right, vAlign=bottom, wrap=3,\n"
             "  FontStyle=BI, FontSize=#7, ForeColor=(0:0:255), LT=1, LB=1, LL=1, LR=1}\n"
             "#lineEnd {}\n"
             "#line {key=D1, H=6mm} #col {field=wAmnt, format=#\\,###\\,##0.00}\n"
             "  #col {field=[PageNo]} #col {field=[LPageNo]} #col {field=[date]}\n"
             "  #col {field=[LOGO1], wrap=fix} #lineEnd {}\n"
             "#line {key=PF1, LineType=PageFooter, H=4} #lineEnd {}"),
     [](const ReportScript &s) {
         ASSERT_EQ(s.lines.size(), 3u);
         const LineSpec &h = s.lines[0];
         EXPECT_EQ(h.type, LineType::PageHeader);
         EXPECT_EQ(h.label, QStringLiteral("Επικεφαλίδες"));
         // H=1.3L is a height of 1.3 measured in lines.
         EXPECT_TRUE(h.height->inLines);
         EXPECT_DOUBLE_EQ(h.height->value, 1.3);
         EXPECT_EQ(h.vAlign, VAlign::Top);
         // +1 makes the size relative to the page's, by one point, while #7 below is an absolute 7
         // points.
         EXPECT_TRUE(h.fontSize->relative);
         EXPECT_DOUBLE_EQ(h.fontSize->points, 1);
         // Attribute names match regardless of case, as FONTSTYLE shows.
         EXPECT_TRUE(h.fontStyle->bold);
         EXPECT_TRUE(h.frame.top && h.frame.bottom && !h.frame.left && h.frame.right);
         EXPECT_FALSE(h.visible);
         // wrap=var lets the line grow, wrap=3 caps the column at three lines, and wrap=fix below
         // clips.
         EXPECT_EQ(h.wrap->kind, Wrap::Grow);
         EXPECT_DOUBLE_EQ(*h.width, 90);
         // $Red was defined as (255:0:0) by #const.
         EXPECT_EQ(*h.backColor, QColor(255, 0, 0));
         ASSERT_EQ(h.columns.size(), 2u);
         EXPECT_EQ(*h.columns[0].hAlign, HAlign::Left);
         EXPECT_EQ(h.columns[0].value, QStringLiteral("Α/Α"));
         EXPECT_DOUBLE_EQ(*h.columns[0].width, 10);
         const ColumnSpec &c = h.columns[1];
         EXPECT_EQ(*c.hAlign, HAlign::Right);
         EXPECT_EQ(*c.vAlign, VAlign::Bottom);
         EXPECT_EQ(c.wrap->kind, Wrap::Capped);
         EXPECT_EQ(c.wrap->lines, 3);
         EXPECT_TRUE(c.fontStyle->bold && c.fontStyle->italic && !c.fontStyle->underline);
         EXPECT_FALSE(c.fontSize->relative);
         EXPECT_DOUBLE_EQ(c.fontSize->points, 7);
         EXPECT_EQ(*c.foreColor, QColor(0, 0, 255));
         EXPECT_TRUE(c.frame.top && c.frame.bottom && c.frame.left && c.frame.right);

         const LineSpec &d = s.lines[1];
         EXPECT_EQ(d.type, LineType::Band);
         EXPECT_FALSE(d.height->inLines);
         // 6mm is kept as 6 and is not counted in lines.
         EXPECT_DOUBLE_EQ(d.height->value, 6);
         EXPECT_EQ(d.columns[0].field, QStringLiteral("wAmnt"));
         // Each escaped comma stays a comma instead of ending the value.
         EXPECT_EQ(d.columns[0].format, QStringLiteral("#,###,##0.00"));
         // Bracketed names in field choose engine fields in any case: [PageNo], [LPageNo], [date]
         // and [LOGO1].
         EXPECT_EQ(d.columns[1].engineField, EngineField::PageNo);
         EXPECT_EQ(d.columns[2].engineField, EngineField::LastPageNo);
         EXPECT_EQ(d.columns[3].engineField, EngineField::Date);
         EXPECT_EQ(d.columns[4].engineField, EngineField::Logo);
         EXPECT_EQ(d.columns[4].wrap->kind, Wrap::Clip);
         EXPECT_EQ(s.lines[2].type, LineType::PageFooter);
         // A bare number, as in H=4, is a height in lines.
         EXPECT_TRUE(s.lines[2].height->inLines);
     }},
    {"SetsWithOverridesAndEscapedCommas",
     QStringLiteral("##PH4_Line {key=PH4, LineType=PageHeader, H=5mm}\n"
                    "##PH4_col1 {w=20%, val=Δ/νση}\n##PH4_col2 {w=80%}\n"),
     QStringLiteral("#line {$$PH4_Line, H=7mm} #col {$$PH4_col1} #col {$$PH4_col2, val=Α\\, Β}\n"
                    "#lineEnd {}"),
     [](const ReportScript &s) {
         // The common script defines sets with ##, and $$ inserts one; attributes after the
         // insertion, here H=7mm, win over the set's H=5mm. Keys are looked up regardless of case.
         const LineSpec *line = s.Line(QStringLiteral("ph4"));
         ASSERT_TRUE(line);
         EXPECT_EQ(line->type, LineType::PageHeader);
         EXPECT_DOUBLE_EQ(line->height->value, 7);
         EXPECT_EQ(line->columns[0].value, QStringLiteral("Δ/νση"));
         // The escaped comma stays in the value, while the width still comes from the set.
         EXPECT_EQ(line->columns[1].value, QStringLiteral("Α, Β"));
         EXPECT_DOUBLE_EQ(*line->columns[1].width, 80);
     }},
    {"LaterSetConstantAndLineReplaceEarlier",
     QStringLiteral("#const {$Size=9}\n##Body {FontSize=$Size}\n"
                    "#line {key=PH2, LineType=PageHeader} #col {val=πρώτη} #lineEnd {}\n"
                    "#line {key=PF1, LineType=PageFooter} #lineEnd {}\n"),
     QStringLiteral(
         "#const {$Size=11}\n##Body {FontSize=$Size, FontStyle=B}\n"
         "#line {key=ph2, LineType=PageHeader, $$Body} #col {val=δεύτερη} #lineEnd {}\n"),
     [](const ReportScript &s) {
         // The report's line ph2 replaces the common PH2 whole: it takes PH2's place, keeps its
         // own spelling of the key and brings its own columns, so only it and PF1 remain.
         ASSERT_EQ(s.lines.size(), 2u);
         EXPECT_EQ(s.lines[0].key, QStringLiteral("ph2")); // in the place of the first
         EXPECT_EQ(s.lines[0].columns[0].value, QStringLiteral("δεύτερη"));
         // The later $Size and ##Body apply, giving 11 points and bold.
         EXPECT_DOUBLE_EQ(s.lines[0].fontSize->points, 11);
         EXPECT_TRUE(s.lines[0].fontStyle->bold);
     }},
    {"MasterColumnOverridesKeepTheRest",
     QStringLiteral("#mcol {key=c1, w=20%, label=Επώνυμο}\n#mcol {key=c2, w=30%}\n"),
     QStringLiteral("#mcol {key=C1, vis=F}\n#mcol {key=c2, w=25%}"),
     [](const ReportScript &s) {
         // Unlike a line, a repeated #mcol key (C1 for c1) changes only the attributes it names,
         // and the label and width stay.
         ASSERT_EQ(s.masterColumns.size(), 2u);
         EXPECT_EQ(s.masterColumns[0].label, QStringLiteral("Επώνυμο"));
         EXPECT_DOUBLE_EQ(*s.masterColumns[0].width, 20);
         EXPECT_FALSE(s.masterColumns[0].visible);
         EXPECT_DOUBLE_EQ(*s.masterColumns[1].width, 25);
         EXPECT_TRUE(s.masterColumns[1].visible);
     }},
    {"LaterPageAttributesOverrideEarlier",
     QStringLiteral("##pageDef1 {orientation=P, FontSize=8, LM=10mm}\n"),
     QStringLiteral("#page {$$pageDef1, orientation=L}\n#page {LM=15mm}"),
     [](const ReportScript &s) {
         // orientation=L after the set overrides the set's P. The second #page changes only LM and
         // keeps FontSize 8.
         EXPECT_TRUE(s.page.landscape);
         EXPECT_DOUBLE_EQ(s.page.fontSize, 8);
         EXPECT_DOUBLE_EQ(s.page.leftMargin, 15);
     }},
    {"CommentsAndQuotedValues",
     {},
     QStringLiteral("' a comment with {braces}, and #words\n"
                    "#line {key=D1,\n  ' a comment inside the body\n"
                    "  Label=\"Γραμμή {1}, πρώτη\"} #lineEnd {}"),
     [](const ReportScript &s) {
         // A quote mark starts a comment that runs to the end of its line, braces and # included,
         // inside a body as well.
         ASSERT_EQ(s.lines.size(), 1u);
         // Double quotes keep braces and a comma as plain text.
         EXPECT_EQ(s.lines[0].label, QStringLiteral("Γραμμή {1}, πρώτη"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A broken script, the line its error must give, and words its message must contain.
struct ErrorCase {
    const char *name;
    QString script;
    int line;
    QString words; // part of the message
};

class ScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrorTest, NamesScriptAndLine)
{
    const ErrorCase &c = GetParam();
    try {
        // The common script is one line, so the expected lines show that numbering counts within
        // the report script alone.
        Parse(QStringLiteral("' common\n"), c.script);
        FAIL() << "no error";
    } catch (const Error &error) {
        // Every message starts with the script's name and the line number.
        const QString expected = QStringLiteral("Σφάλμα στο σενάριο, γραμμή %1:").arg(c.line);
        EXPECT_TRUE(error.text().startsWith(expected)) << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(c.words)) << error.text().toStdString();
    }
}

// The line reported is where the trouble is found. For an unclosed body or an unended #line it is
// the line where it opened; for a $$ set or a $ constant it is where the reference stands. Column
// names clash regardless of case (a and A), and a colour component of 300 is rejected.
const ErrorCase kErrorCases[] = {
    {"UnknownDirective", QStringLiteral("' x\n\n#lin {key=D1}"), 3, QStringLiteral("#lin")},
    {"BodyNotClosed", QStringLiteral("#line {key=D1\n\n"), 1, QStringLiteral("«}»")},
    {"ColumnOutsideLine", QStringLiteral("\n#col {val=x}"), 2, QStringLiteral("#col")},
    {"LineNotEnded", QStringLiteral("#line {key=D1}\n#col {val=x}\n"), 1,
     QStringLiteral("#lineEnd")},
    {"LineEndWithoutLine", QStringLiteral("\n\n#lineEnd {}"), 3, QStringLiteral("#lineEnd")},
    {"UnknownSet", QStringLiteral("#line {key=D1,\n $$Nothing} #lineEnd {}"), 2,
     QStringLiteral("$$Nothing")},
    {"UnknownConstant", QStringLiteral("#mcol {key=c1,\n\n w=$w99}"), 3, QStringLiteral("$w99")},
    {"UnknownType", QStringLiteral("#CacheTable {\"a Long\",\n \"b Currency\"}"), 2,
     QStringLiteral("b Currency")},
    {"RepeatedColumn", QStringLiteral("#CacheTable {\"a Long\", \"A Double\"}"), 1,
     QStringLiteral("δύο φορές")},
    {"UnknownAttribute", QStringLiteral("#line {key=D1, Colour=1} #lineEnd {}"), 1,
     QStringLiteral("Colour")},
    {"BadKeyword", QStringLiteral("#line {key=D1}\n#col {hAlign=middle} #lineEnd {}"), 2,
     QStringLiteral("middle")},
    {"BadColour", QStringLiteral("#line {key=D1, BackColor=(300:0:0)} #lineEnd {}"), 1,
     QStringLiteral("300")},
    {"NoNameValue", QStringLiteral("#page {orientation}"), 1, QStringLiteral("orientation")},
    {"LineWithoutKey", QStringLiteral("#line {H=5mm} #lineEnd {}"), 1, QStringLiteral("key")},
    {"UndeclaredField",
     QStringLiteral("#CacheTable {\"a Long\"}\n#line {key=D1}\n#col {field=b}\n#lineEnd {}"), 3,
     QStringLiteral("«b»")},
    {"UndeclaredMasterColumn", QStringLiteral("#line {key=D1} #col {mCol=c9} #lineEnd {}"), 1,
     QStringLiteral("c9")},
    {"TextOutsideDirective", QStringLiteral("#line {key=D1} #lineEnd {}\nline"), 2,
     QStringLiteral("«line»")},
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScriptTexts, AWrittenValueReadsBackAsItWas)
{
    // Labels that a plain value could not carry: commas, braces, a leading space, text that looks
    // like a constant (even $Red, which is defined), quotes, a line break, an escaped comma, and
    // the empty text.
    const char *const labels[] = {
        "Επώνυμο", "Α, Β", "Γραμμή {1}", " μπροστά",     "$Red",  "$",        "\"x\"",
        "α\"β",    "\"",   "}\"{",       "δύο\nγραμμές", "a\\,b", "$red και", "",
    };
    for (const char *label : labels) {
        const QString text = QString::fromUtf8(label);
        // ScriptValue writes the label. vis=T after it, and the second #mcol, check that the
        // written value ends exactly where it should.
        const ReportScript script =
            Parse(QStringLiteral("#const {$Red=(255:0:0)}\n"),
                  QStringLiteral("#mcol {key=c1, label=%1, vis=T}\n#mcol {key=c2, label=Β}")
                      .arg(ScriptValue(text)));
        ASSERT_EQ(script.masterColumns.size(), 2u) << label;
        EXPECT_EQ(script.masterColumns[0].label, text) << label;
        EXPECT_TRUE(script.masterColumns[0].visible) << label;
    }
    // A constant is still read where it stands bare.
    EXPECT_EQ(
        Parse(QStringLiteral("#const {$w=Πλάτος}\n"), QStringLiteral("#mcol {key=c1, label=$w}"))
            .masterColumns[0]
            .label,
        QStringLiteral("Πλάτος"));
}

TEST(ScriptTexts, CommonScriptGivesTheCompanyLinesAndTheFooter)
{
    // The data directory comes from a macro defined at compile time.
    const QString dataDir = QStringLiteral(RAVELT_DATA_DIR);
    // Script 50 read from the data directory is the common text whose sets and constants the
    // script below draws on.
    const QString common = ReportScriptText(50, dataDir);
    QString script =
        QStringLiteral("#page {$$pageDef1}\n#line {$$PH2_Line} #col {$$PH2_col1} #lineEnd {}\n");
    // PH4, PH10 and PH25 each take one set for the line and one for each of its two columns.
    for (const int n : {4, 10, 25})
        script += QStringLiteral("#line {$$PH%1_Line} #col {$$PH%1_col1} #col {$$PH%1_col2} "
                                 "#lineEnd {}\n")
                      .arg(n);
    // The footer's key PF1 and its type come only from the $$PF_line set.
    script += QStringLiteral("#line {$$PF_line} #col {$$PF_col1} #col {$$PF_col2} #lineEnd {}\n"
                             "#line {key=D1, BackColor=$GreyVeryLight} #col {val=$LogoText1} "
                             "#lineEnd {}\n");
    const ReportScript s = Parse(common, script);
    // pageDef1 gives the page font and a size of 8.
    EXPECT_EQ(s.page.fontFamily, QStringLiteral("Arial Greek"));
    EXPECT_DOUBLE_EQ(s.page.fontSize, 8);
    EXPECT_EQ(s.Line(QStringLiteral("PH2"))->columns[0].value, QStringLiteral("ΣΤΟΙΧΕΙΑ ΕΤΑΙΡΙΑΣ"));
    EXPECT_EQ(s.Line(QStringLiteral("PH4"))->columns[0].value, QStringLiteral("Δ/νση"));
    EXPECT_TRUE(s.Line(QStringLiteral("PH4"))->visible);
    // The common sets show PH4 but hide PH10.
    EXPECT_FALSE(s.Line(QStringLiteral("PH10"))->visible);
    EXPECT_EQ(s.Line(QStringLiteral("PH25"))->columns[0].value,
              QStringLiteral("Ωράριο Εργασίας Τεχνικού"));
    const LineSpec *footer = s.Line(QStringLiteral("PF1"));
    EXPECT_EQ(footer->type, LineType::PageFooter);
    EXPECT_EQ(footer->columns[0].engineField, EngineField::Date);
    EXPECT_EQ(footer->columns[1].value, QStringLiteral("Σελίδα [PageNo] από [LPageNo]"));
    // $GreyVeryLight reads as (240:240:240).
    EXPECT_EQ(*s.Line(QStringLiteral("D1"))->backColor, QColor(240, 240, 240));
    EXPECT_TRUE(s.Line(QStringLiteral("D1"))->columns[0].value.isEmpty());
}

TEST(ScriptTexts, JoinedScriptsKeepTheirTextsAndAMissingOneIsNamed)
{
    QTemporaryDir dir;
    // ReportScriptText reads numbered pieces from a reports folder under the directory it is
    // given.
    QDir(dir.path()).mkdir(QStringLiteral("reports"));
    const auto write = [&](int n, const QByteArray &text) {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("reports/%1.txt").arg(n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Script 505 is split into pieces 5051 to 5053.
    write(5051, "' first\n");
    write(5052, "#line {key=D1}");
    write(5053, " #lineEnd {}\n");
    // The pieces are joined in order with nothing added between them, and the absent 5054 ends the
    // join without an error.
    EXPECT_EQ(ReportScriptText(505, dir.path()),
              QStringLiteral("' first\n#line {key=D1} #lineEnd {}\n"));
    try {
        // With no piece 5041, the error names the piece it looked for.
        ReportScriptText(504, dir.path());
        FAIL() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("5041"))) << error.text().toStdString();
    }
}

} // namespace
