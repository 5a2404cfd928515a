#pragma once

// The client speaks the desktop's language: its own texts from admora_<language>.qm and
// Qt's from qtbase_<language>.qm, each where it is installed (a client run from its build
// tree finds its own beside the build). A language without a translation stays English.

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

// The folders searched for the client's own .qm files, in order.
QStringList TranslationFolders();

// Installs the translators on the application, which owns them; the client's own
// translator comes back, or null when there is none for that language.
QTranslator* InstallTranslations(QCoreApplication& application, const QLocale& locale,
                                 const QStringList& folders = TranslationFolders());
