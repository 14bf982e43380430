/*
 * These table tests cover the report catalogue's helpers. Node keys are built from a row's flags
 * and parsed back to the id, and group keys give no id. Setup prefixes and order-list sizes are
 * checked per code and report type, and file texts and captions per code and option.
 */
#include "reports/window/report_catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportCatalogue, NodeKeysFollowTheRowFlags)
{
    struct Case {
        bool system, statistic, form;
        const char *key;
    };
    // A row without the system flag gets no prefix whatever its other flags. With it, "System"
    // comes first, then "ScriptStatistic" for a statistic, or "ScriptFrm" when the form flag is
    // also set.
    const Case cases[] = {
        {false, true, true, "r9-42"},
        {true, false, false, "Systemr9-42"},
        {true, true, false, "SystemScriptStatisticr9-42"},
        {true, true, true, "SystemScriptFrmr9-42"},
    };
    for (const Case &c : cases) {
        reports::CatalogueRow row;
        row.id = 42;
        row.system = c.system;
        row.statistic = c.statistic;
        row.form = c.form;
        const QString key = reports::NodeKey(row);
        EXPECT_EQ(key, QString::fromLatin1(c.key));
        EXPECT_EQ(reports::IdFromKey(key), 42);
    }
    EXPECT_EQ(reports::GroupKey(5), QStringLiteral("r5"));
    // A group key parses to id 0, which sets it apart from a report node.
    EXPECT_EQ(reports::IdFromKey(QStringLiteral("r5")), 0);
}

TEST(ReportCatalogue, SetupPrefixesOrdersAndFileTexts)
{
    struct Case {
        int code;
        int reportType;
        const char *prefix;
        int orders; // -1: kept
    };
    // A prefix of "" and an order count of -1 expect no prefix and no order list. Code 703 gets
    // "rTF4A" only for report type 0.
    const Case cases[] = {
        {100, -1, "rTG", 2}, {200, -1, "rTR", 4},   {404, -1, "rTC", -1},   {506, -1, "rTP", 4},
        {505, -1, "rTP", 3}, {517, -1, "rTB", 1},   {703, -1, "rTF4", 1},   {703, 0, "rTF4A", 1},
        {703, 1, "rTF4", 1}, {710, -1, "rTRC", -1}, {722, -1, "rT722", -1}, {999, -1, "", -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reports::SetupPrefix(c.code, c.reportType), QString::fromLatin1(c.prefix))
            << c.code;
        const auto orders = reports::OrderList(c.code);
        EXPECT_EQ(orders ? int(orders->size()) : -1, c.orders) << c.code;
    }
    // With option -1 the code has no file text.
    EXPECT_EQ(reports::FileText(200, -1, -1), QString());
    EXPECT_EQ(reports::FileText(200, 3, 1), QStringLiteral("WTOW"));
    EXPECT_EQ(reports::FileText(517, -1, 2), QStringLiteral("WTOHoliday"));
    EXPECT_EQ(reports::FileCaption(200, -1, 1), QStringLiteral("Αρχείο"));
    EXPECT_EQ(reports::FileCaption(517, 0, 1), QStringLiteral("XML [EΑ]"));
    EXPECT_EQ(reports::FileCaption(404, -1, -1), QStringLiteral("XML [Ε4]"));
}

} // namespace
