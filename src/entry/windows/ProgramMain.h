// The program's main(): the application with its locale, translations, quit
// signals and key state, the start of the main window, the message loop.
#pragma once

#include <QString>
#include <functional>

class Tfdekigata;

// Runs the program as its main() does and returns its exit code. With
// `shown`, the main window once shown goes to it instead of the message loop
// (its answer is the exit code): a measure of the start runs the start itself.
int RunProgram(int argc, char *argv[], const QString &version,
               const std::function<int(Tfdekigata &)> &shown = {});
