// The edits a window queues are handled in the order made: a run asked for inside a step (a box
// it shows runs the event loop) runs nothing and says so, and a step that stops takes the edits
// made after it back with it.
#include "shell/controls/edit_queue.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(EditQueue, ARunInsideAStepRunsNothingAndTheOuterRunGoesOnInOrder)
{
    QWidget window;
    shell::EditQueue queue(window);
    QStringList done;
    bool nestedRan = true;
    queue.Add([&] {
        // What a command clicked behind a box would ask: the edit after this one is not handled
        // yet.
        nestedRan = queue.Run();
        done << QStringLiteral("first");
        queue.Add([&] {
            done << QStringLiteral("added by the first");
            return true;
        });
        return true;
    });
    queue.Add([&] {
        done << QStringLiteral("second");
        return true;
    });
    EXPECT_TRUE(queue.Run());
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(done, QStringList({QStringLiteral("first"), QStringLiteral("second"),
                                 QStringLiteral("added by the first")}));
}

TEST(EditQueue, AStepThatStopsTakesTheEditsAfterItBack)
{
    QWidget window;
    shell::EditQueue queue(window);
    QStringList done;
    const auto edit = [&](const QString &name, bool stops) {
        queue.Add(
            [&, name, stops] {
                if (stops) {
                    EXPECT_EQ(queue.Queued(), 2u);
                    queue.DropQueued();
                    return false;
                }
                done << name;
                return true;
            },
            [&, name] { done << name + QStringLiteral(" back"); });
    };
    edit(QStringLiteral("first"), false);
    edit(QStringLiteral("stopped"), true);
    edit(QStringLiteral("third"), false);
    edit(QStringLiteral("fourth"), false);
    EXPECT_FALSE(queue.Run());
    // The newest goes back first: an input edited twice ends at what it held before the first.
    EXPECT_EQ(done, QStringList({QStringLiteral("first"), QStringLiteral("fourth back"),
                                 QStringLiteral("third back")}));
    EXPECT_EQ(queue.Queued(), 0u);
    EXPECT_TRUE(queue.Run());
}

} // namespace
