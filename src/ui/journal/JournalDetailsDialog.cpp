/*
 * Presents one journal entry as text and, where its before or after is known, as a side-by-side
 * difference. showEntry copies the entry into the dialog, rebuilds the facts from it and shows
 * either the difference or a line in its place. The Revert button does no reverting of its own: it
 * emits that copy through revertRequested and leaves the work to the receiver. showEntry does not
 * touch the button, so setRevertible has to be called for each new entry too.
 */
#include "ui/journal/JournalDetailsDialog.h"

#include "core/JournalModel.h"
#include "ui/common/DifferenceView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

JournalDetailsDialog::JournalDetailsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Journal entry"));
    resize(720, 480);
    m_facts = new QLabel(this);
    m_facts->setTextFormat(Qt::PlainText);
    m_facts->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_facts->setWordWrap(true);
    m_facts->setAccessibleName(tr("Journal entry"));
    m_difference = new DifferenceView(this);
    m_noDifference = new QLabel(tr("The journal knows no before and after of this action."), this);
    m_noDifference->setTextFormat(Qt::PlainText);
    // A plain row: a button box hands the focus to its first button, and a hidden Revert
    // would then catch Tab for good.
    auto* buttons = new QHBoxLayout;
    m_revertButton = new QPushButton(tr("&Revert…"), this);
    m_revertButton->hide();
    m_closeButton = new QPushButton(tr("&Close"), this);
    // Enter closes the dialog unless the focus is on another button.
    m_closeButton->setDefault(true);
    buttons->addWidget(m_revertButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    connect(m_revertButton, &QPushButton::clicked, this, [this] { emit revertRequested(m_entry); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_facts);
    layout->addWidget(m_difference, 1);
    layout->addWidget(m_noDifference);
    layout->addLayout(buttons);
}

void JournalDetailsDialog::setRevertible(bool revertible) {
    m_revertButton->setVisible(revertible);
}

void JournalDetailsDialog::showEntry(const JournalEntry& entry) {
    m_entry = entry;
    QStringList facts;
    facts << tr("When: %1").arg(JournalTimeText(entry.utcMilliseconds));
    facts << tr("Who: %1").arg(JournalWhoText(entry));
    if (!entry.writtenBy.isEmpty())
        facts << tr("Written by the database role: %1").arg(entry.writtenBy);
    facts << tr("Where: %1 (list server %2)").arg(entry.gameServer, entry.listServer);
    facts << tr("What: %1").arg(JournalKindCaption(entry.kind));
    if (!entry.target.isEmpty())
        facts << tr("On: %1").arg(entry.target);
    facts << tr("Summary: %1").arg(entry.summary);
    m_facts->setText(facts.join(QLatin1Char('\n')));
    // One side is enough: an entry with only an after is compared with an empty text.
    const bool known = entry.before || entry.after;
    m_difference->setVisible(known);
    m_noDifference->setVisible(!known);
    if (known)
        m_difference->showDifference(entry.before.value_or(QString()), entry.after.value_or(QString()),
                                     tr("Before"), tr("After"));
    // The dialog is not modal and is used again for the next entry, so it may already be open
    // behind other windows; the two calls below bring it to the front.
    show();
    raise();
    activateWindow();
}
