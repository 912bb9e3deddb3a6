// Temporary files and folders named after the process that makes them,
// "<prefix><PID>-XXXXXX": those a process left when it ended before it could
// remove them (killed, a power cut) are told by their PID and removed; no
// other name is touched.
#pragma once

#include <QString>

namespace leftovers {

// folder/<prefix><PID of this process>-XXXXXX, the template of a
// QTemporaryFile or QTemporaryDir.
QString nameTemplate(const QString &folder, const QString &prefix);

// True when no process of that PID runs.
bool processGone(qint64 pid);

enum class Kind { Files, Folders };

// Removes the files, or the folders with all they hold, in folder named
// "<prefix><PID>-" and six letters or digits whose process is gone; with
// thisProcess, those of this process as well (for an action it runs one at
// a time). Links are left.
void removeGone(const QString &folder, const QString &prefix, Kind kind, bool thisProcess = false);

}  // namespace leftovers
