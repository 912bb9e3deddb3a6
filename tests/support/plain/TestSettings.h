// Points the settings store at a fresh INI file in a temporary folder for the
// life of the object, then back at the file it used before.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TempSettings {
public:
    TempSettings();
    ~TempSettings();
    TempSettings(const TempSettings &) = delete;
    TempSettings &operator=(const TempSettings &) = delete;

    QString file() const { return file_; }   // the INI file in use
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString file_;
    QString previous_;
};
