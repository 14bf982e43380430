// Another copy of the program, as the shared database sees it: it opens the file and runs the
// commands it reads, one a line, answering each with one line ("ok", "ok <number>" or
// "error <text>").
//   read        what the login window reads: the number of workstations
//   write <n>   adds n to PeerRows
//   count       the number of PeerRows
//   hold        begins a write transaction and keeps its lock
//   release     commits it
#include "platform/db/database.h"

#include <QString>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: db_peer <database>\n";
        return 2;
    }
    try {
        db::Database database = db::Database::Open(QString::fromLocal8Bit(argv[1]));
        std::cout << "ok" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
            const QString command = QString::fromStdString(line).trimmed();
            try {
                QString answer = QStringLiteral("ok");
                if (command == QLatin1String("read")) {
                    answer +=
                        QLatin1Char(' ') +
                        database.Scalar(QStringLiteral("SELECT count(*) FROM Stations")).toString();
                } else if (command.startsWith(QLatin1String("write "))) {
                    database.Execute(QStringLiteral("INSERT INTO PeerRows (n) VALUES (?)"),
                                     {command.mid(6).toLongLong()});
                } else if (command == QLatin1String("count")) {
                    answer +=
                        QLatin1Char(' ') +
                        database.Scalar(QStringLiteral("SELECT count(*) FROM PeerRows")).toString();
                } else if (command == QLatin1String("hold")) {
                    database.Begin();
                } else if (command == QLatin1String("release")) {
                    database.Commit();
                } else {
                    answer = QStringLiteral("error unknown command");
                }
                std::cout << answer.toStdString() << std::endl;
            } catch (const db::Error &error) {
                std::cout << "error " << error.message().toStdString() << std::endl;
            }
        }
    } catch (const db::Error &error) {
        std::cout << "error " << error.message().toStdString() << std::endl;
        return 1;
    }
    return 0;
}
