#pragma once

#include <QDialog>
#include <QString>
#include <array>

namespace schema {
class RepairReporter;
}

class QLabel;
class QPushButton;
class QRadioButton;

namespace shell {
class MessageService;
class WorkingContext;
} // namespace shell

namespace maintenance {

// Runs one of four data repairs on request, each run in a transaction of its own: committed
// when the repair succeeds, rolled back otherwise.
class frmSystemCheck : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOptions = 4;

    frmSystemCheck(shell::WorkingContext &context, shell::MessageService &messages,
                   QString programFolder, QWidget *parent = nullptr);
    ~frmSystemCheck() override;

private:
    void OptionClicked(int option);
    void OkClicked();
    bool RunRepair(int option);
    // One run of the repair in its own transaction, speaking through `reporter`.
    bool RepairOnce(int option, schema::RepairReporter &reporter);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    QString programFolder_;

    QLabel *lbGeneral = nullptr;
    std::array<QRadioButton *, kOptions> Option1{};
    QLabel *lbInfo = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

} // namespace maintenance
