#pragma once

// The find dialog of the text windows: a search text and the match-case and
// whole-word choices; the dialog's search always runs downwards, so there is no
// direction (Shift+F3 in the window searches upwards). Opened for replacing, it
// also offers a replacement and Replace / Replace All. It only asks; the window it
// belongs to does the search.

#include "core/TextSearch.h"

#include <QDialog>

class QCheckBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class FindDialog final : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);

    // With the replace row and its buttons, or without them.
    void showFor(bool replacing);

    QString findText() const;
    TextSearch search() const;
    QString replacementText() const;

    QLineEdit* findEdit() const { return m_findEdit; }
    QLineEdit* replaceEdit() const { return m_replaceEdit; }
    QCheckBox* matchCaseBox() const { return m_matchCaseBox; }
    QCheckBox* wholeWordBox() const { return m_wholeWordBox; }
    QPushButton* findNextButton() const { return m_findNextButton; }
    QPushButton* replaceButton() const { return m_replaceButton; }
    QPushButton* replaceAllButton() const { return m_replaceAllButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

signals:
    void findRequested();
    void replaceRequested();
    void replaceAllRequested();
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setReplacing(bool replacing);

    QLineEdit* m_findEdit;
    QLabel* m_replaceLabel;
    QLineEdit* m_replaceEdit;
    QCheckBox* m_matchCaseBox;
    QCheckBox* m_wholeWordBox;
    QPushButton* m_findNextButton;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
    QPushButton* m_cancelButton;
};
