/*
 * Checks the card's rules as plain functions, without a window. CheckContractCard and
 * CheckContractService take a contract record together with ContractCardFacts, the state of the
 * card that the record does not hold. Each returns the first fault it finds, with its message, tab
 * and control, or nothing. The tests run the card check first and the service check only when the
 * card check passes. CheckContractTimetable takes two weeks of cell rows and a function that maps
 * a work type id to its kind, and returns a message only.
 */
#include "contracts/employees/contract_record.h"
#include "contracts/employees/contract_rules.h"
#include "pay/engine/timetable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using contracts::CardTab;
using contracts::ContractCardFacts;
using contracts::ContractRecord;

// A contract that passes every check of the card: type, pay way, role, start date and one
// department with hours.
ContractRecord SoundContract()
{
    ContractRecord record = contracts::NewContractRecord();
    // RelationId 3 stands for any nonzero type; the no-type case fails by setting it to 0.
    record.Set("RelationId", qlonglong(3));
    record.Set("PayWay", 0);
    record.Set("RelationType", 1);
    record.Set("StartDate", QDate(2024, 9, 1));
    return record;
}

// A department with hours and a chosen status are the two facts the checks need in order to pass;
// subsidiesTicked and fixedTerm keep their defaults.
ContractCardFacts SoundFacts()
{
    ContractCardFacts facts;
    facts.anyDepartmentValid = true;
    facts.statusChosen = true;
    return facts;
}

// Each case changes one value of the sound record or facts and expects the start of the first
// fault's message, its tab and its control. The sound case expects no fault from either check.
TEST(ContractChecks, EachFaultNamesItsTabAndField)
{
    using Change = std::function<void(ContractRecord &, ContractCardFacts &)>;
    const struct {
        const char *fault;
        Change change;
        const char *start; // of the message; nullptr for a sound contract
        CardTab tab;
        const char *control;
    } cases[] = {
        {"sound", [](ContractRecord &, ContractCardFacts &) {}, nullptr, CardTab::General, ""},
        {"no type", [](ContractRecord &r, ContractCardFacts &) { r.Set("RelationId", 0); },
         "Λανθασμένη Σύμβαση!", CardTab::General, "cmbRelationType"},
        {"no pay way", [](ContractRecord &r, ContractCardFacts &) { r.Set("PayWay", -1); },
         "Λανθασμένο Είδος Σύμβασης!", CardTab::General, "obPayWay0"},
        {"no role", [](ContractRecord &r, ContractCardFacts &) { r.Set("RelationType", -1); },
         "Λανθασμένη Ιδιότητα Εργαζομένου!", CardTab::General, "obRelationType1"},
        {"no start", [](ContractRecord &r, ContractCardFacts &) { r.Set("StartDate", QDate()); },
         "Λανθασμένη Ημ/νία Έναρξης", CardTab::General, "mhStartDate"},
        {"end before start",
         [](ContractRecord &r, ContractCardFacts &) { r.Set("EndDate", QDate(2024, 8, 31)); },
         "Λανθασμένη Ημ/νία Λήξης Σύμβασης", CardTab::General, "mhEndDate"},
        {"fixed term without end",
         [](ContractRecord &, ContractCardFacts &f) { f.fixedTerm = true; },
         "Λανθασμένη Ημ/νία Λήξης Σύμβασης", CardTab::General, "mhEndDate"},
        {"suspension end without start",
         [](ContractRecord &r, ContractCardFacts &) { r.Set("SuspendDateTo", QDate(2024, 10, 1)); },
         "Λανθασμένη Ημ/νία Λήξης Αναστολής", CardTab::General, "mhSuspendDateTo"},
        {"suspension ends before it starts",
         [](ContractRecord &r, ContractCardFacts &) {
             // A suspension that ends a day before it starts gives the same fault, on the same
             // box, as an end without a start.
             r.Set("SuspendDateFrom", QDate(2024, 10, 2));
             r.Set("SuspendDateTo", QDate(2024, 10, 1));
         },
         "Λανθασμένη Ημ/νία Λήξης Αναστολής", CardTab::General, "mhSuspendDateTo"},
        {"two subsidies", [](ContractRecord &, ContractCardFacts &f) { f.subsidiesTicked = 2; },
         "Μπορείτε να επιλέξετε μόνο μια επιδότηση!", CardTab::Insurance,
         "chkSupportOAEDCategory1"},
        {"subsidy without share",
         [](ContractRecord &, ContractCardFacts &f) { f.subsidiesTicked = 1; },
         "Λανθασμένη δήλωση στα στοιχεία επιδότησης και Ποσοστού!", CardTab::Insurance,
         "mhMasterSupportPrc"},
        {"share without subsidy",
         [](ContractRecord &r, ContractCardFacts &) { r.Set("MasterSupportPrc", 25.0); },
         "Λανθασμένη δήλωση στα στοιχεία επιδότησης και Ποσοστού!", CardTab::Insurance,
         "mhMasterSupportPrc"},
        {"ceiling without its box",
         [](ContractRecord &r, ContractCardFacts &) { r.Set("MaxLimit", 100.0); },
         "Λανθασμένη δήλωση στα στοιχεία επιδότησης!", CardTab::Insurance, "chkHasMaxLimit"},
        {"no department",
         [](ContractRecord &, ContractCardFacts &f) { f.anyDepartmentValid = false; },
         "Προσοχή! Πρέπει να συμπληρώσετε Ωρες/Ημέρες", CardTab::General, "tdbgSchools"},
        {"hiring date not a date",
         [](ContractRecord &r, ContractCardFacts &) {
             // With 32 as a day and 13 as a month, the hiring date text fails as a date.
             r.Set("EmploymentDate", QStringLiteral("32/13"));
         },
         "Λανθασμένη μορφή ημερομηνίας Αναγγελίας", CardTab::Service, "tbEmploymentDate"},
        {"programme without code",
         [](ContractRecord &r, ContractCardFacts &) { r.Set("IsByOaed", true); },
         "Έχετε επιλέξει [Τοποθέτηση", CardTab::Service, "tbOaedProgramCode"},
        {"benefit without code",
         [](ContractRecord &r, ContractCardFacts &) { r.Set("HasOaedEpidoma", true); },
         "Έχετε επιλέξει [Λήψη επιδόματος", CardTab::Service, "tbEpidomaOaedCode"},
        {"no employment status",
         [](ContractRecord &, ContractCardFacts &f) { f.statusChosen = false; },
         "Πρέπει να συμπληρώσετε το [Καθεστώς Απασχόλησης]!", CardTab::Service,
         "cmbRelationStatus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        ContractRecord record = SoundContract();
        ContractCardFacts facts = SoundFacts();
        c.change(record, facts);
        // The service check runs only when the card check finds nothing, so a case that breaks a
        // card rule never reaches it.
        std::optional<contracts::ContractFault> fault =
            contracts::CheckContractCard(record, facts, regional::Greek());
        if (!fault)
            fault = contracts::CheckContractService(record, facts);
        if (!c.start) {
            EXPECT_FALSE(fault) << fault->text.toStdString();
            continue;
        }
        ASSERT_TRUE(fault);
        EXPECT_TRUE(fault->text.startsWith(QString::fromUtf8(c.start)))
            << fault->text.toStdString();
        EXPECT_EQ(fault->tab, c.tab);
        EXPECT_EQ(fault->control, QString::fromUtf8(c.control));
    }
}

// A day row holds each slot's type, from, to and amount cells, addressed by TypeOf, FromOf, ToOf
// and AmountOf with the slot number. Times are hhmm numbers such as 900 and 1300. A fault needs an
// unpaired time or an amount on a rest slot.
TEST(ContractChecks, TheTimetableWantsTimesInPairsAndNoWageOnARestSlot)
{
    using namespace pay::week;
    constexpr qlonglong kWork = 1;
    constexpr qlonglong kRest = 2;
    // Only id 2 maps to the rest kind; any other id counts as work.
    const auto kinds = [](std::int64_t id) {
        return id == kRest ? QStringLiteral("ΑΝ") : QStringLiteral("ΕΡΓ");
    };
    using Fill = std::function<void(contracts::CellRows & week1, contracts::CellRows & week2)>;
    const struct {
        const char *name;
        Fill fill;
        bool twoWeeks;
        const char *start; // of the message; nullptr when the timetable passes
    } cases[] = {
        {"empty", [](auto &, auto &) {}, false, nullptr},
        {"a whole slot",
         [](auto &w, auto &) {
             // A slot with both times, a work type and an amount passes.
             w[0][TypeOf(0)] = kWork;
             w[0][FromOf(0)] = 900;
             w[0][ToOf(0)] = 1300;
             w[0][AmountOf(0)] = 10;
         },
         false, nullptr},
        {"a start without an end", [](auto &w, auto &) { w[2][FromOf(1)] = 900; }, false,
         "Έχετε συμπληρώσει στο ωρολόγιο πρόγραμμα [Ώρα από]"},
        {"an end without a start", [](auto &w, auto &) { w[6][ToOf(4)] = 1300; }, false,
         "Έχετε συμπληρώσει στο ωρολόγιο πρόγραμμα [Ώρα από]"},
        {"the second week unpaired, one week kept", [](auto &, auto &w) { w[1][FromOf(0)] = 900; },
         false, nullptr},
        {"the second week unpaired", [](auto &, auto &w) { w[1][FromOf(0)] = 900; }, true,
         "Έχετε συμπληρώσει στο ωρολόγιο πρόγραμμα [Ώρα από]"},
        {"a wage on a rest slot",
         [](auto &w, auto &) {
             // A rest slot fails only when it carries an amount; the next case, the same slot
             // without one, passes.
             w[3][TypeOf(2)] = kRest;
             w[3][AmountOf(2)] = 12;
         },
         false, "Έχετε επιλέξει στο ωρολόγιο πρόγραμμα απασχόληση [ΜΗ ΕΡΓΑΣΙΑΣ]"},
        {"a rest slot without a wage", [](auto &w, auto &) { w[3][TypeOf(2)] = kRest; }, false,
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        contracts::CellRows week1 = contracts::EmptyWeek();
        contracts::CellRows week2 = contracts::EmptyWeek();
        c.fill(week1, week2);
        // With twoWeeks false the second week is not checked, so the same unpaired start in week 2
        // passes in one case and fails in the other.
        const std::optional<QString> fault =
            contracts::CheckContractTimetable(week1, week2, c.twoWeeks, kinds);
        if (!c.start) {
            EXPECT_FALSE(fault) << fault->toStdString();
            continue;
        }
        ASSERT_TRUE(fault);
        EXPECT_TRUE(fault->startsWith(QString::fromUtf8(c.start))) << fault->toStdString();
    }
}

} // namespace
