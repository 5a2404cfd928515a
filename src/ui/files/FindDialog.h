#pragma once

// The find dialog of the text windows: a search text and the match-case and
// whole-word choices; the search always runs downwards, so there is no direction.
// It only asks; the window it belongs to does the search.

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QHideEvent;
class QLineEdit;
class QPushButton;

class FindDialog final : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    QTextDocument::FindFlags FindOptions() const;

    QLineEdit* FindEdit;
    QCheckBox* MatchCaseBox;
    QCheckBox* WholeWordBox;
    QPushButton* FindButton;
    QPushButton* CancelButton;

signals:
    void Find();
    void Closed();

protected:
    void hideEvent(QHideEvent* event) override;
};
