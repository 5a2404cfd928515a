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

    QString findText() const;
    QTextDocument::FindFlags findOptions() const;

    QLineEdit* findEdit() const { return m_findEdit; }
    QCheckBox* matchCaseBox() const { return m_matchCaseBox; }
    QCheckBox* wholeWordBox() const { return m_wholeWordBox; }
    QPushButton* findNextButton() const { return m_findNextButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

signals:
    void findRequested();
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* m_findEdit;
    QCheckBox* m_matchCaseBox;
    QCheckBox* m_wholeWordBox;
    QPushButton* m_findNextButton;
    QPushButton* m_cancelButton;
};
