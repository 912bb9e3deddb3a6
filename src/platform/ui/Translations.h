// Qt's own dialogs (message-box buttons, file and colour dialogs, calendar)
// in Japanese, whatever the system locale.
#pragma once

// Makes Qt's system locale Japanese (the dates and sizes of the file
// dialog's list), whatever LANG, LC_* and LANGUAGE say. Call it before the
// application object, which reads the system locale once; the environment is
// left as it was, for the C library and the programs started from here.
void useJapaneseSystemLocale();

// Loads Qt's Japanese translations into the application, with the few texts
// of the file dialog they leave out, and makes Japanese the default locale.
// Returns false when the translation files are missing (the dialogs then stay
// in English).
bool installJapaneseTranslations();
