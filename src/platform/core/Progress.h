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

// How long an action runs before its progress window shows, in
// milliseconds (2000; tests set a tiny one).
void setDelay(int milliseconds);
int delay();

}  // namespace progress
