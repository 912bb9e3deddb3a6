// Program start: the application object that shows escaping errors, and the
// start of the main window after its creation.
#pragma once

#include <QApplication>
#include <functional>

class Tfdekigata;

// An exception that escapes an event handler (a database error above all)
// is shown and the program goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

// The program's names: "verdano" for its settings, its Japanese name as the
// title of message boxes and of the saving notice (msg::programName).
void NameTheProgram();

// The database engine is started (the program ends when it does not
// answer), the settings file, the data folder and the database file are
// checked (Japanese messages, the storage-location dialog offered), then the main
// window's creation handler, the data root folder, the dialogs that live for
// the run, then the window centred and shown. False when the user chose to
// end the program.
bool StartProgram(Tfdekigata &window);

// SIGTERM, SIGINT and SIGHUP stop a long action at its next whole unit, as
// 中止 does, then close open dialogs and message boxes and then
// the main window (the one StartProgram started) through its normal close:
// an unsaved sheet gets the save question (キャンセル keeps the program
// running). A second signal while the question is open closes it and quits
// without saving. The event loop ends and the program returns 0. Call right
// after the application object is made, before the first database
// attachment.
void InstallQuitOnSignals();

// The window a quit signal closes (StartProgram sets it), and what ends the
// program after it closed (default: the event loop ends with 0; tests):
// both kept by the application object.
void SetQuitWindow(Tfdekigata *window);
void SetQuitAction(std::function<void()> quit);

// A quit signal came (the program then ends with 0, also during the start).
bool QuitSignalReceived();

// The storage-location dialog with the stored folders; true on ＯＫ.
bool ShowStorageDialog();
