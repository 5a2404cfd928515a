/*
 * Reads the journal's settings and turns them into the options that open the local journal. A
 * number is taken only if it parses and lies in range, and otherwise the default of its structure
 * stays; the texts are trimmed and taken as they are. The present moment comes from the caller,
 * and the retention is subtracted from it to give a fixed point in time.
 */
#include "core/JournalSettings.h"

#include "core/ProgramSettings.h"

#include <QSettings>

namespace {

constexpr int kLongestRetentionDays = 36'500;
// 64 bits wide because the default 365 days already make 31,536,000,000 milliseconds, past the
// range of a 32-bit int.
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

} // namespace

JournalConfiguration LoadJournalConfiguration(const QString& programFolder) {
    const QSettings file(programFolder + QLatin1String(kSettingsFileName), QSettings::IniFormat);
    JournalConfiguration configuration;
    bool ok = false;
    const int days = file.value(QStringLiteral("Journal/retentiondays")).toInt(&ok);
    if (ok && days >= 1 && days <= kLongestRetentionDays)
        configuration.retentionDays = days;
    configuration.shared.host = file.value(QStringLiteral("Journal/sharedhost")).toString().trimmed();
    const int port = file.value(QStringLiteral("Journal/sharedport")).toInt(&ok);
    if (ok && port > 0 && port <= 65535)
        configuration.shared.port = port;
    configuration.shared.database = file.value(QStringLiteral("Journal/shareddatabase")).toString().trimmed();
    configuration.shared.user = file.value(QStringLiteral("Journal/shareduser")).toString().trimmed();
    return configuration;
}

SqliteJournalOptions LocalJournalOptions(const QString& programFolder,
                                         const JournalConfiguration& configuration,
                                         std::int64_t nowUtcMilliseconds, JournalLog log) {
    SqliteJournalOptions options;
    options.path = JournalPath(programFolder);
    options.log = std::move(log);
    options.removeBeforeUtcMilliseconds =
        nowUtcMilliseconds - configuration.retentionDays * kMillisecondsPerDay;
    options.queueForShared = configuration.shared.isSet();
    return options;
}

QString SharedJournalKeyringServer(const SharedJournalSettings& settings) {
    // Host, port and database form the key, so changing one of them leads to another keyring
    // entry.
    return QStringLiteral("postgresql://%1:%2/%3")
        .arg(settings.host)
        .arg(settings.port)
        .arg(settings.database);
}
