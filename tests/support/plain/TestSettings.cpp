#include "TestSettings.h"
#include "Registry.h"

TempSettings::TempSettings()
    : file_(dir_.path() + QStringLiteral("/verdano.ini")),
      previous_(settingsFile())
{
    setSettingsFile(file_);
}

TempSettings::~TempSettings()
{
    // An empty previous path never happens (settingsFile() falls back to the
    // default), so restoring the default is the same as restoring it.
    setSettingsFile(previous_ == defaultSettingsFile() ? QString() : previous_);
}
