/*
 * Checks the message-box text built for errors. ErrorBoxText gives no box for error number 0. The
 * overflow error gets a memory text with a restart request. Any other number gets a general
 * file-error text. Both texts end with the file name and then the number with its description.
 * ApplicationErrorBoxText builds a warning box with a fixed title, the message, and a location
 * line.
 */
#include "common/error_box_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBoxText, NoPendingErrorNoBox)
{
    // Number 0 means nothing is pending, so no box is built even when a title and location are
    // given.
    EXPECT_FALSE(ErrorBoxText("Σταθμοί", "Αποθήκευση Σταθμού", 0, "").has_value());
}

TEST(ErrorBoxText, OverflowText)
{
    // This overload takes the number and description from the error object; the overflow error
    // prints as 6 - Overflow.
    const auto box = ErrorBoxText("Σταθμοί Εργασίας", "Αποθήκευση Σταθμού", AppError::Overflow());
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->title, "Σταθμοί Εργασίας");
    EXPECT_EQ(box->icon, MessageBoxText::Icon::Critical);
    EXPECT_EQ(box->text, "Προσοχή!\n"
                         "\n"
                         "Σημειώθηκε υπερφόρτωση μνήμης του συστήματος!\n"
                         "Παρακαλώ κλείστε όλα τα παράθυρα και επανεκκινήστε το TarvinoPro.\n"
                         "\n"
                         "Όνομα Αρχείου: Αποθήκευση Σταθμού\n"
                         "\n"
                         "Κωδικός Λάθους: 6 - Overflow");
}

TEST(ErrorBoxText, OtherErrorsText)
{
    // Any number other than the overflow one, here 13, gets the general file-error text with no
    // restart line.
    const auto box = ErrorBoxText("Δάνεια", "Αποθήκευση Δανείων/Προκαταβολών", 13, "Type mismatch");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "Προσοχή!\n"
                         "\n"
                         "Σημειώθηκε σφάλμα στα αρχεία του συστήματος!\n"
                         "\n"
                         "Σημειώστε τον κωδικό λάθους και επικοινωνήστε με τον Korvane!\n"
                         "\n"
                         "Όνομα Αρχείου: Αποθήκευση Δανείων/Προκαταβολών\n"
                         "\n"
                         "Κωδικός Λάθους: 13 - Type mismatch");
}

TEST(ErrorBoxText, NegativeNumberEmptyLocationEmptyTitle)
{
    // Empty title and location are kept as they are, and a negative number is printed with its
    // sign and all its digits.
    const auto box = ErrorBoxText("", "", -2147217900, "Σφάλμα βάσης");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->title, "");
    EXPECT_TRUE(box->text.contains("\nΌνομα Αρχείου: \n"));
    EXPECT_TRUE(box->text.endsWith("\nΚωδικός Λάθους: -2147217900 - Σφάλμα βάσης"));
}

TEST(ApplicationErrorBoxText, LineNumberedHandler)
{
    // The location line joins a fixed prefix, the module and the procedure with dots, then adds
    // the line number.
    const MessageBoxText box =
        ApplicationErrorBoxText("Division by zero", "Utility", "CheckAndFixEnabledRelations", 20);
    EXPECT_EQ(box.title, "Σφάλμα Εφαρμογής");
    EXPECT_EQ(box.icon, MessageBoxText::Icon::Warning);
    EXPECT_EQ(box.text, "Division by zero\n"
                        "Θέση: TarvinoPro.Utility.CheckAndFixEnabledRelations Γραμμή: 20");

    // Passing true puts a label before the description; the location line stays the same.
    const MessageBoxText labelled =
        ApplicationErrorBoxText("Overflow", "cls_BankAlphaSEPA", "Main", 102, true);
    EXPECT_EQ(labelled.text, "Περιγραφή: Overflow\n"
                             "Θέση: TarvinoPro.cls_BankAlphaSEPA.Main Γραμμή: 102");
}

} // namespace
