#pragma once

#include <QObject>
#include <deque>
#include <functional>

class QWidget;

namespace shell {

// What an edit leaves to do once its own handling is over (an input's leaving handler, a grid
// line's recompute), one step per edit, in the order the clerk made them, never one slot that the
// next edit replaces. The queue runs as soon as the event loop is back (so before the next key,
// shell::Application), and before the window's next handler or command (Run() at their start):
// keys typed ahead, however fast, meet the window as if each edit had been handled alone.
//
// A press on a push button of the window leaves the queue to that button's click, so that a
// question a step asks does not take the click: the command goes on after the answer.
class EditQueue : public QObject {
public:
    explicit EditQueue(QWidget &window);
    ~EditQueue() override;
    EditQueue(const EditQueue &) = delete;
    EditQueue &operator=(const EditQueue &) = delete;

    // `step` returns false when it refused its edit (told the clerk, and put the value back).
    // `drop` puts the edit back without handling it, when a step before it stopped (DropQueued).
    void Add(std::function<bool()> step, std::function<void()> drop = {});
    // Runs what is queued, oldest first, steps added meanwhile too; false when a step refused its
    // edit. Inside a step (a box it shows runs the event loop) it runs nothing and answers false:
    // the outer run goes on in order, and nothing that waits for the queue goes before it.
    bool Run();
    // The edits still queued behind the step running.
    std::size_t Queued() const { return steps_.size(); }
    // Puts every queued edit back without handling it, the newest first: a step stopped by
    // another workstation's hold or a fault takes the edits made after it along, so that one press
    // gets one box.
    void DropQueued();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Step {
        std::function<bool()> run;
        std::function<void()> drop;
    };

    bool InWindow(const QObject *object) const;
    // A press on one of the window's push buttons under way: its click runs the queue.
    bool ButtonPressUnderWay() const;
    void Watch(bool watching);

    QWidget &window_;
    std::deque<Step> steps_;
    bool running_ = false;
    bool watching_ = false;
};

} // namespace shell
