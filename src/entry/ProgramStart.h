// Program start: the application object that shows escaping errors, and the
// start of the main window after its creation.
#pragma once

#include <QApplication>

class Tfdekigata;

// An exception that escapes an event handler (a database error above all)
// is shown and the program goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

// The main window's creation handler, the data root folder, the dialogs that
// live for the run, then the window centred and shown. False when the
// creation handler failed (its message is shown).
bool StartProgram(Tfdekigata &window);
