#pragma once

// A journal row as the CSV of "Export…" and `admora-cli journal --csv`, and as the JSON
// object of `admora-cli journal --json`; both name the same fields.

#include "core/JournalEntry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

// The column names and JSON keys, in order: time, account, nickname, list_server,
// game_server, kind, target, summary, before, after, written_by, uid.
const QStringList& JournalFieldNames();

// One CSV line (RFC 4180, ended by CR LF), UTF-8. A cell a spreadsheet would take for a
// formula (beginning with =, +, -, @, a tab or a carriage return) gets a leading "'".
QByteArray JournalCsvHeader();
// Any cells as such a line: the same rules for every CSV the program writes.
QByteArray CsvLine(const QStringList& cells);
QByteArray JournalCsvRow(const JournalEntry& entry);

// The time as ISO 8601 in UTC with milliseconds; a missing before or after is null.
QJsonObject JournalJson(const JournalEntry& entry);
