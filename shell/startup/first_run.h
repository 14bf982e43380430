#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace schema {
struct DataFolderSetup;
}

namespace shell {

class MessageService;

// The per-user folder where a first run creates its data folder.
QString DefaultDataFolder();

// True when the machine settings name a database folder.
bool DatabaseFolderConfigured();

// Records the database folder (and this machine's workstation, when given) in the machine
// settings; false when they cannot be written.
bool RecordDatabaseFolder(const QString &folder, std::optional<std::int16_t> stationCode);

// Asks for the supervisor's security code of a new database, twice; the code is never shown.
class frmFirstRun : public QDialog {
    Q_OBJECT
public:
    explicit frmFirstRun(QWidget *parent = nullptr);

    QString Code() const;

private:
    void OkClicked();

    QLineEdit *txtCode = nullptr;
    QLineEdit *txtConfirm = nullptr;
    QLabel *lbError = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

// Creates the data folder of `setup` with a supervisor code asked through frmFirstRun and sets
// `stationCode` to the code of its first workstation. False when the user cancels or the creation
// fails (a message tells why). A folder that already holds a database is kept as it is.
bool CreateFirstDataFolder(MessageService &messages, const schema::DataFolderSetup &setup,
                           std::optional<std::int16_t> &stationCode);

} // namespace shell
