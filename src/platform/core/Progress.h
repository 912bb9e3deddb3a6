// Progress of a long action as the logic reports it, with no widgets: after
// each whole unit (a file written, a sheet read, a chunk copied) the logic
// calls the report with done of total; the answer says whether to go on.
// The logic stops before the next unit when it is false. The widget layer's
// ProgressWindow (platform/ui) makes reports that show a window with 中止.
#pragma once

#include <QtGlobal>
#include <functional>

namespace progress {

// done of total units; false: stop before the next unit. An empty report
// always goes on.
using Report = std::function<bool(qint64 done, qint64 total)>;

// Calls report when there is one; true when there is none.
inline bool goOn(const Report &report, qint64 done, qint64 total)
{
    return !report || report(done, total);
}

// A report of done and total kBeat: the action is at work with no unit to
// count (a long call that runs beside). It counts nothing and ends no stage;
// false asks the work to stop.
inline constexpr qint64 kBeat = -1;

// Beats come this often (milliseconds) while work runs beside.
inline constexpr int kBeatEveryMs = 40;

// Runs work on a thread of its own (quit signals held back there) and
// reports beats on this one every kBeatEveryMs until it is through. When a
// beat answers stop, stop() is called once on this thread, to make work end
// soon, and the beats end; work is still waited for. False when stopped. An
// exception work raised comes out here once it is through. Without a
// report, work runs here.
bool runBeside(const Report &report, const std::function<void()> &work, const std::function<void()> &stop = {});

// How long an action runs before its progress window shows, in
// milliseconds (2000; tests set a tiny one).
void setDelay(int milliseconds);
int delay();

}  // namespace progress
