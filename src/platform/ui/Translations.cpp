/*
 * Turns Qt's own texts and formats Japanese in two steps. useJapaneseSystemLocale runs before the
 * application object exists and lets Qt read its system locale from two environment variables
 * changed for a moment. installJapaneseTranslations runs once the application exists, sets the
 * default locale and installs two translators; the application keeps a pointer to Qt's own one, so
 * a repeated call installs nothing twice.
 */
#include "Translations.h"

#include "AppOwned.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <array>

namespace {

QLocale japanese()
{
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

// The type column of the file dialog: texts Qt's Japanese file does not hold.
class FileTypeTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(sourceText, "Folder") == 0)
            return QStringLiteral("フォルダ");
        if (qstrcmp(sourceText, "Drive") == 0)
            return QStringLiteral("ドライブ");
        if (qstrcmp(sourceText, "Unknown") == 0)
            return QStringLiteral("不明");
        // An empty answer sends Qt on to the next installed translator, so other texts pass
        // through untouched.
        return {};
    }
    // A QTranslator without a loaded file reports itself empty, but this one answers from code.
    bool isEmpty() const override { return false; }
};

}  // namespace

// Qt's Japanese file once installed in the application.
struct TranslationRunState {
    QPointer<QTranslator> translator;
};

void useJapaneseSystemLocale()
{
    // Qt reads LC_ALL first, and LANGUAGE where LC_ALL names a language.
    const std::array<const char *, 2> names{"LC_ALL", "LANGUAGE"};
    std::array<QByteArray, 2> saved;
    // qgetenv gives an empty value for an unset variable too; wasSet tells the two apart when
    // restoring.
    std::array<bool, 2> wasSet{};
    for (size_t i = 0; i < names.size(); ++i) {
        wasSet[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
    }
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANGUAGE", "ja_JP");
    (void)QLocale::system();
    for (size_t i = 0; i < names.size(); ++i) {
        if (wasSet[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
}

bool installJapaneseTranslations()
{
    QLocale::setDefault(japanese());
    TranslationRunState *run = appowned::get<TranslationRunState>();
    if (!run || run->translator)
        return run && run->translator;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(japanese(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Neither translator is installed on this path, but the default locale is already
        // Japanese.
        delete t;
        return false;
    }
    // Asked after Qt's own file.
    QCoreApplication::installTranslator(new FileTypeTexts(QCoreApplication::instance()));
    // Qt asks the translator installed last first.
    QCoreApplication::installTranslator(t);
    run->translator = t;
    return true;
}
