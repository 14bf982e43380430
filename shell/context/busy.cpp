/*
 * Blocks the UI thread on a local event loop under the wait cursor, until a worker thread ends or
 * a timer fires, so the windows keep painting meanwhile.
 */
#include "shell/context/busy.h"

#include "shell/context/wait_cursor.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

namespace shell {

void RunOffUiThread(const std::function<void()> &work)
{
    WaitCursor cursor;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            // The exception is kept and carried back, to be rethrown on the calling thread after
            // the worker has ended.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued across threads: delivered once the loop runs, however soon the work ends.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // Makes sure the thread has fully returned before the unique_ptr destroys it.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

void WaitUnderWaitCursor(int ms)
{
    // Zero or negative waits return at once, without touching the cursor.
    if (ms <= 0)
        return;
    WaitCursor cursor;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace shell
