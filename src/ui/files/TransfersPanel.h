#pragma once

// The browser's transfers panel: one row per download or upload, with a progress bar
// and a Cancel button of its own; an ended transfer's row stays a moment, greyed.
// Hidden while there are no rows.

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

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addButtons(int first, int last);
    void updateButtons(int first, int last);
    void showWhileBusy();

    TransferList& m_transfers;
};
