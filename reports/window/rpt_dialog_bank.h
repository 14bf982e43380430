#pragma once

#include "reports/window/rpt_dialogs_common.h"

#include <cstdint>
#include <optional>

namespace reports {

// The bank tool's choices that the content check prints with, read at each press.
class BankToolChoices {
public:
    virtual ~BankToolChoices() = default;
    // The view chosen in the tool's cmbViewExtra (its item data).
    virtual std::int32_t ViewExtra() const = 0;
    // The display month chosen in the tool's cmbPayMonths; nothing when its first entry is.
    virtual std::optional<std::int32_t> PayMonth() const = 0;
};

// Prints the covering letter of a bank file (BankPrintCoverLetter) or the content check of the
// file, over the tool's selection (BankToolSql). Its caption and explanation follow the mode
// set when it is made; so does every button, the print parameters included.
class frmRptBank : public PrintChoiceDialog {
    Q_OBJECT
public:
    explicit frmRptBank(Services services, QWidget *parent = nullptr);

    // The tool whose choices the content check reads; none reads no view and no month.
    void SetTool(const BankToolChoices *tool) { tool_ = tool; }

protected:
    PrintChoiceRun RunChoice(int action) override;

private:
    const BankToolChoices *tool_ = nullptr;
};

// Shows the bank dialog for `tool` through the main window's registry, in front of `owner`
// (the bank window) when given.
void ShowRptBank(shell::frmMdi &mdi, const BankToolChoices *tool, QWidget *owner = nullptr);

} // namespace reports
