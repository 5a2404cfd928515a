#pragma once

// admora-cli journal: the rows of the program folder's journal, oldest first, as lines,
// CSV or one JSON object a line. It reads what the client and admora-cli wrote and
// needs no server.

#include "app/cli/CliRun.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct CliRequest;
struct JournalEntry;

QByteArray FormatJournal(const std::vector<JournalEntry>& rows, OutputFormat format);

// Prints the matching rows; a journal that was never written has none.
ExitStatus PrintJournal(const CliRequest& request, const QString& programFolder);
