#include "payslip_fixture.h"

#include <iostream>

namespace payslipstest {

TEST_F(PayslipTest, Dump)
{
    for (int n = 0; n < 5; ++n) {
        const Page page = RunOne(PayOf(n, 5), {true, true, false, true});
        for (const QString &line : Joined(page))
            std::cout << line.toStdString() << "\n";
        std::cout << "-----\n";
    }
    const Page page = RunOne(PayOf(0, 14));
    for (const QString &line : Joined(page))
        std::cout << line.toStdString() << "\n";
}

} // namespace payslipstest
