#pragma once

#include <QString>

// The list queries of the employee selection panel, one per window that starts with it.
namespace payinputs {

enum class PanelVariant { Pay, Hours, Loans };

// "Ταξινόμηση": 0 alphabetical, 1 by registry number.
enum ListOrder { kAlphabetical = 0, kByRegNo = 1 };
// "Εμφάνιση": 0 employees without an active contract, 1 with one, 2 all.
enum ListKind { kPausedOnly = 0, kActiveOnly = 1, kAllEmployees = 2 };

struct ListFilter {
    int order = kAlphabetical;
    int kind = kActiveOnly;
    int companyId = 0;
    int payTermId = 0;
};

// The statement that lists the employees of the filter's company for a window. Plain text (the
// list tools rewrite its order clause); the company id is its only value, written as a number.
QString BuildTeacherListSql(PanelVariant variant, const ListFilter &filter);

// The default of "Εμφάνιση": all employees in the pay window under pay term 32, else those with
// an active contract.
int DefaultListKind(PanelVariant variant, int payTermId);

} // namespace payinputs
