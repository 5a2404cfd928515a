#pragma once

// The transfers under way, one row each, for the browser's transfers panel: what
// moves, how much of it has arrived or gone, how fast, and how long the rest takes.
// The rate is measured from the injected clock, so it is the same in a test.
//
// A transfer that ends keeps its row a few seconds, disabled and saying how it ended,
// so that the row under the pointer does not change as it is clicked; it goes sooner
// when the next transfer starts, and never while the rows are held (the pointer on them).

#include "core/Clock.h"

#include <QAbstractTableModel>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TransferKind { Download, Upload };
enum class TransferEnd { Running, Done, Cancelled, Failed };

struct TransferRow final {
    int id = 0;
    TransferKind kind = TransferKind::Download;
    // The server's name of the file.
    std::string name;
    // An upload's local file; empty for a download.
    QString localPath;
    std::int64_t done = 0;
    std::int64_t total = 0;
    std::int64_t startedMs = 0;
    TransferEnd end = TransferEnd::Running;
    // On the clock: when an ended row leaves the panel.
    std::int64_t leavesAtMs = 0;

    bool finished() const { return end != TransferEnd::Running; }
};

// "Done", "Cancelled", "Failed"; empty while it runs.
QString TransferEndText(TransferEnd end);
// "1.5 MB/s"; empty before anything has moved.
QString RateText(std::int64_t bytes, std::int64_t elapsedMs);
// "0:07", "12:30", "1:02:03"; empty while no rate is known.
QString TimeLeftText(std::int64_t remaining, std::int64_t bytes, std::int64_t elapsedMs);

class TransferList final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, ProgressColumn, RateColumn, TimeLeftColumn, CancelColumn, kColumns };
    static constexpr int DoneRole = Qt::UserRole + 1;
    static constexpr int TotalRole = Qt::UserRole + 2;
    static constexpr int IdRole = Qt::UserRole + 3;
    static constexpr int FinishedRole = Qt::UserRole + 4;
    static constexpr std::int64_t kFinishedRowMs = 5000;

    explicit TransferList(const Clock& clock, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // An ended row is disabled, so views draw it greyed and cannot select it.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Ended rows leave first.
    int Add(TransferKind kind, std::string name, QString localPath, std::int64_t total);
    void SetDone(int id, std::int64_t done);
    // A running row ends; an ended one stays as it ended.
    void Finish(int id, TransferEnd end);
    // While held, ended rows stay even when their time is up; they go once released.
    void setFinishedRowsHeld(bool held);
    void setFinishedRowMs(std::int64_t milliseconds);
    // "Download of a.nw", and how it ended once it has.
    QString Description(const TransferRow& row) const;
    // The oldest running row of that kind whose name matches, letter case ignored
    // (downloads) or whose local path is that path (uploads).
    std::optional<int> FindDownload(std::string_view name) const;
    std::optional<int> FindUpload(const QString& localPath) const;
    const TransferRow* Row(int id) const;
    const std::vector<TransferRow>& Rows() const { return m_rows; }

private:
    int RowIndex(int id) const;
    void RemoveLeavers();
    void ScheduleLeaving();

    const Clock& m_clock;
    std::vector<TransferRow> m_rows;
    int m_nextId = 1;
    std::int64_t m_finishedRowMs = kFinishedRowMs;
    bool m_held = false;
    QTimer m_leaveTimer;
};
