// Qt's own dialogs (message-box buttons, file and print dialogs, calendar)
// in Japanese, whatever the system locale.
#pragma once

// Loads Qt's Japanese translations into the application and makes Japanese
// the default locale. Returns false when the translation files are missing
// (the dialogs then stay in English).
bool installJapaneseTranslations();
