// Program start: the application, the main window with its creation handler,
// the dialogs that live for the run, then the message loop (ProgramMain.h).
#include "ProgramMain.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, QStringLiteral(VERDANO_VERSION));
}
