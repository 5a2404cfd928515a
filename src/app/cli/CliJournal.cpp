/*
 * Reads the journal's entries that pass the request's filter and writes them to stdout as CSV,
 * JSON or tab-separated columns. PrintJournal collects the rows first, then FormatJournal builds
 * the whole text in memory for a single write. Complaints go to stderr, so redirected output holds
 * only the formatted journal.
 */
#include "app/cli/CliJournal.h"

#include "app/cli/CliCommandLine.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliTr.h"
#include "core/JournalFormats.h"
#include "core/JournalStore.h"
#include "core/SqliteJournalStore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>

namespace {

// The converted bytes are a temporary that lives until fprintf returns, so the pointer stays
// valid.
void SayWhy(const QString& reason) {
    std::fprintf(stderr, "admora-cli: %s\n", reason.toLocal8Bit().constData());
}

} // namespace

QByteArray FormatJournal(const std::vector<JournalEntry>& rows, OutputFormat format) {
    QByteArray text;
    // With no rows, CSV still yields its header, while the other formats yield nothing.
    if (format == OutputFormat::Csv)
        text = JournalCsvHeader();
    for (const JournalEntry& row : rows) {
        switch (format) {
        case OutputFormat::Csv:
            text += JournalCsvRow(row);
            break;
        case OutputFormat::Json:
            // Compact output keeps an entry on one line; there is no enclosing array.
            text += QJsonDocument(JournalJson(row)).toJson(QJsonDocument::Compact) + '\n';
            break;
        case OutputFormat::Columns: {
            // Tab-separated, in local time as the window shows it; no field can hold a tab.
            const QStringList fields{
                QDateTime::fromMSecsSinceEpoch(row.utcMilliseconds).toLocalTime().toString(Qt::ISODate),
                row.gameServer.isEmpty() ? row.listServer : row.gameServer,
                row.account,
                JournalKindKey(row.kind),
                row.target,
                row.summary};
            // Fields pass through Printable before the join, so the separating tabs are left
            // alone.
            QStringList shown;
            for (const QString& field : fields)
                shown.append(Printable(field));
            text += (shown.join(u'\t') + u'\n').toUtf8();
            break;
        }
        }
    }
    return text;
}

ExitStatus PrintJournal(const CliRequest& request, const QString& programFolder) {
    const QString path = JournalPath(programFolder);
    // Stays empty when the file does not exist, which then prints as an empty journal and ends as
    // Done.
    std::vector<JournalEntry> rows;
    // Reading makes no journal where none was written.
    if (QFileInfo::exists(path)) {
        SqliteJournalOptions options;
        options.path = path;
        options.log = [](const QString& line) { SayWhy(line); };
        SqliteJournalStore store(std::move(options));
        // Returning here leaves stdout empty, without even the CSV header.
        if (!store.isOpen()) {
            SayWhy(Cli::tr("The journal %1 cannot be read.").arg(path));
            return ExitStatus::Refused;
        }
        rows = QueryJournal(store, request.journalFilter, JournalOrder::OldestFirst);
    }
    const QByteArray text = FormatJournal(rows, request.format);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return ExitStatus::Done;
}
