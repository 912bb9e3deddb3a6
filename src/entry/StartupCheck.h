// Checks at program start, before the main window touches any file: the
// settings file, the data folder and the main database file. Each problem is
// said in Japanese with the path and the cause; the user may fix it in the
// storage-location dialog, set a broken file aside for a new one, try again
// (a file in use) or end the program. Nothing is deleted. データベースチェック
// asks the same way before it makes a main file anew.
#pragma once

#include "Progress.h"

#include <QString>
#include <chrono>
#include <functional>

namespace fb {
class DbError;
}

// Shows the storage-location dialog; true when it was closed with ＯＫ.
using StorageDialogFn = std::function<bool()>;

// Runs work with the report of a progress window of caption and text.
using ProgressRunFn = std::function<void(const QString &caption, const QString &text,
                                         const std::function<void(const progress::Report &)> &work)>;

// Starts the database engine before anything reads a file, waiting at most
// limit. When it does not answer by then (its lock folder held in a state it
// cannot leave), says so with the folder and what to do, and ends the
// program (exit code 1); a quit signal before the engine is back ends it at
// once (0). A stuck engine is left as it is: the process ends without
// running its exit handlers.
void StartEngineAtStart(std::chrono::milliseconds limit = std::chrono::seconds(20));

// A settings file that exists but cannot be read: the user is told; on
// agreement it is set aside and the program starts with new settings.
// False: end the program (the file is left as it is).
bool CheckSettingsAtStart();

// The stored data folder and its QX71.FDB until they can be used (true) or
// the user ends the program (false). Nothing to check on the first run.
// First of all a file an interrupted backup left frozen is merged (said
// when it cannot be). Last, a file of an older version gets the lookup
// indexes, under withProgress's window: the engine builds them over every
// stored row. Meanwhile a second start of the program is told that this one
// prepares the file; a quit signal cancels the build, leaving the file as it
// was (the next start builds them), and ends the start (false).
bool CheckDataAtStart(const StorageDialogFn &storageDialog, const ProgressRunFn &withProgress = {});

// A database error that cut the start short: said with the file and the
// cause, the storage-location dialog offered. True: try the start again.
bool OfferFixAfterError(const fb::DbError &e, const StorageDialogFn &storageDialog);

// From now on a file held by another program is asked about (OK tries
// again); a declined question ends the action with an error already shown.
// Off the application's thread nothing is asked: the action fails with the
// in-use error, shown where it ends.
void InstallInUseQuestion();

// Before データベースチェック: a main file that went missing while the program
// ran is named, and a new one is to be made only on OK; a data folder that
// cannot be used is named with its cause. False: make nothing.
bool ConfirmMainFileBeforeCheck();
