// A second program saving sheets without pause, for backups taken while the
// file is being written, and the check that a copy holds whole sheets.
#pragma once

#include <QString>

class QProcess;

namespace testsupport {

// The argument that makes a test or benchmark program run as the writer:
// `program kSheetWriterArg dataFolder`. Its main() calls runSheetWriter.
inline constexpr const char *kSheetWriterArg = "--sheet-writer";

// The job of the writer's sheets.
inline constexpr const char *kWriterJob = "書込中の工事";

// Saves sheets into dataFolder/QX71.FDB until killed: one transaction per
// sheet (header and rows together) under eight keys in turn, 100 to 499
// rows each, the header's SOKUTENSYU its row count. Lets the file go after
// every save, as the program does once an action is over, and waits while
// another program holds it. Returns only when a save fails (1).
int runSheetWriter(const QString &dataFolder);

// Starts the writer as a child process of this program and waits until it
// has saved its first sheet (false when it does not within a minute).
bool startSheetWriter(QProcess &process, const QString &dataFolder);

// The writer's sheets in a database file, and how many of them are torn:
// their stored rows are not as many as their header says.
struct SheetCount {
    int sheets = 0;
    int torn = 0;
};
SheetCount countSheets(const QString &file);

}  // namespace testsupport
