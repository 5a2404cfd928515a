#include "core/ProgramFolder.h"

#include <QDir>

QString ProgramFolder(const QString& homeOption) {
    QString folder = homeOption;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("ADMORA_HOME");
    if (folder.isEmpty()) {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // XDG says a relative XDG_CONFIG_HOME is to be ignored.
        if (config.isEmpty() || QDir::isRelativePath(config))
            config = QDir::homePath() + "/.config";
        folder = config + "/admora";
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // A folder we cannot make only means nothing gets saved; the run goes on.
    QDir().mkpath(folder);
    return folder.endsWith('/') ? folder : folder + '/';
}
