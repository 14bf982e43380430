#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <functional>

class QWidget;

namespace shell {

// The progress of a long run (a file, a batch of files): modal to its window, shown only when
// the run takes a moment, stopped by "Διακοπή".
class RunProgress {
public:
    // Modal to `window` and titled as it.
    RunProgress(QWidget *window, const QString &label, const char *name);
    // A run with no window of its own: modal to the whole program, titled `title`.
    RunProgress(const QString &title, const QString &label, const char *name);

    // Told the rows done and their number; false once the clerk has stopped the run. Told that
    // all rows are done, the box goes for good: what the run shows next stays in front.
    std::function<bool(int done, int total)> Reporter();
    // Ends the box; whether the run was stopped stays as the run left it.
    void Close();
    // True only when "Διακοπή" stopped the run, before its last row.
    bool Stopped() const { return stopped_; }

private:
    RunProgress(QWidget *window, const QString &title, Qt::WindowModality modality,
                const QString &label, const char *name);

    QProgressDialog dialog_;
    QElapsedTimer started_;
    bool stopped_ = false;
    bool finished_ = false;
};

} // namespace shell
