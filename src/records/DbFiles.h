// The data folder and the main database file as found at start: what is
// wrong with them, in Japanese with the path; a broken file set aside (never
// deleted); and the temporary name under which a new file is made.
#pragma once

#include <QString>

namespace dbfiles {

enum class Problem {
    None,
    FolderBadName,      // a control character (a line break) in it
    FolderRelative,     // not an absolute path
    FolderNameTooLong,  // longer than the system takes
    FolderUnreachable,  // the system refuses the path otherwise (a loop of links …): detail says why
    FolderMissing,
    NotAFolder,
    FolderNoPermission,
    FolderReadOnly,
    FileNoPermission,
    FileReadOnly,
    FileEmpty,
    FileNotDatabase,   // not a database, or cut short
    FileWithoutTables, // a database without the sheet tables
    FileNotOurs,       // tables of ours with columns we never define (detail: which)
    FileInUse,
    FileOther,
};

struct Finding {
    Problem problem = Problem::None;
    QString path;    // the folder or the file the problem is about
    QString detail;  // the engine's text, when it said more
};

// A folder read from the settings or typed in the storage dialog: no
// control character, an absolute path, not too long, that the system finds
// (FolderUnreachable with the system's reason when it refuses the path), an
// existing folder that can be listed.
Finding CheckFolder(const QString &folder);

// The main database file in folder: None also when it does not exist yet
// (it is then created). An existing file is only read: the engine attaches
// a private copy of it in the temporary folder (none for a file unchanged
// since the program left it, NoteMainFileLeft). It must hold every page the
// engine has in use (up to the highest its page inventory marks) and the
// sheet tables, and every table of ours in it must be ours
// (TdekiDm::ForeignReason).
Finding CheckMainFile(const QString &folder);

// Notes the main file in folder as the program leaves it at its end, when
// it is the file whose check passed in this run (the same device and inode),
// whose lookup indexes the start found or made (NoteIndexesWhole), with no
// freeze left to end and no attachment:
// a later CheckMainFile that finds it unchanged since (device, inode, size,
// times of its last change, header) and held by no other process takes it
// as it was then, without the copy. The note lies in the engine's lock
// folder, one for each user.
void NoteMainFileLeft(const QString &folder);

// At a start, before anything of this run attaches it: the main file in
// folder when it is as the program left it (NoteMainFileLeft), not frozen by
// a backup and held by no process; else empty. The next CheckMainFile of it
// takes that answer, whatever this run did with the file meanwhile.
QString MainFileAsLeft(const QString &folder);

// Until EndStartChecks: file is the one MainFileAsLeft found. The run that
// left it made its tables and indexes whole and ended every freeze of it,
// and nothing has written it since, so the start's table, index and freeze
// checks of it can be skipped.
bool WholeAsLeftAtStart(const QString &file);
void EndStartChecks();

// The start found or made every lookup index of file.
void NoteIndexesWhole(const QString &file);

// Both, the folder first.
Finding CheckDataFolder(const QString &folder);

// A broken file (empty, not a database, without the sheet tables) that the
// user may set aside and replace with a new one.
bool IsReplaceable(Problem p);

// What is wrong, in Japanese, naming the path and the cause.
QString Describe(const Finding &f);
// The same for a folder's problem, said of subject ("データの保存先",
// "バックアップの保存先").
QString DescribeFolder(const Finding &f, const QString &subject);

// Renames path to "<path>.<yyyyMMdd-HHmmss>.broken" (a number is added when
// that exists). Returns the new path; empty when it could not be renamed.
QString SetAside(const QString &path);

// The temporary name of a new file being made for path (unique to this
// process and to each attempt), the removal of temporary files left by creations whose process
// is gone, and the final rename, which never replaces an existing file.
QString CreationPath(const QString &path);
void RemoveStaleCreations(const QString &path);
void PublishCreation(const QString &temp, const QString &path);

}  // namespace dbfiles
