/*
 * Loads the translations for a locale and installs them on the application, Qt's own texts first
 * and then the client's from the first folder that has them.
 */
#include "core/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QStringList TranslationFolders() {
    // Beside an installed executable first, then the install prefix, then the build tree.
    const QString besideExecutable = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/admora/translations");
    // Cleaning resolves the "..": a program in /usr/bin looks in /usr/share/admora/translations.
    return {QDir::cleanPath(besideExecutable), QStringLiteral(ADMORA_INSTALLED_TRANSLATIONS_DIR),
            QStringLiteral(ADMORA_BUILD_TRANSLATIONS_DIR)};
}

QTranslator* InstallTranslations(QCoreApplication& application, const QLocale& locale, const QStringList& folders) {
    auto* qtTexts = new QTranslator(&application);
    // A missing Qt translation does not stop the client's from loading.
    if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    else
        delete qtTexts;

    auto* ownTexts = new QTranslator(&application);
    for (const QString& folder : folders) {
        if (ownTexts->load(locale, QStringLiteral("admora"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(ownTexts);
            return ownTexts;
        }
    }
    // Null speaks for the client's texts only; Qt's may be installed all the same.
    delete ownTexts;
    return nullptr;
}
