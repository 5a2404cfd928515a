#pragma once

// The browser's transfers panel: one row per running download or upload, with a
// progress bar and a Cancel button of its own. Hidden while nothing moves.

#include <QTreeView>

class TransferList;
class QPushButton;

class TransfersPanel final : public QTreeView {
    Q_OBJECT

public:
    explicit TransfersPanel(TransferList& transfers, QWidget* parent = nullptr);

    // The row's Cancel button, or null.
    QPushButton* cancelButton(int row) const;

signals:
    void cancelClicked(int transferId);

private:
    void addButtons(int first, int last);
    void showWhileBusy();

    TransferList& m_transfers;
};
