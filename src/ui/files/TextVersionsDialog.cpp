/*
 * Lists the sent versions of a text beside a comparison of two texts. showVersions fills the list
 * and picks the newest version; a change of selection then leads to onSelectionChanged, which
 * decides what is compared and whether a restore is possible. Row 0 stands for the edited text and
 * row n for the version at index n - 1, so the list and m_versions must stay in step.
 */
#include "ui/files/TextVersionsDialog.h"

#include "core/JournalModel.h"
#include "ui/common/DifferenceView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

TextVersionsDialog::TextVersionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("History"));
    resize(820, 480);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("Versions"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_difference = new DifferenceView(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_list);
    splitter->addWidget(m_difference);
    splitter->setStretchFactor(1, 3);

    auto* buttons = new QDialogButtonBox(this);
    m_restoreButton = buttons->addButton(tr("&Restore this version"), QDialogButtonBox::ActionRole);
    m_closeButton = buttons->addButton(QDialogButtonBox::Close);
    m_closeButton->setText(tr("&Close"));
    m_closeButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signal goes out before accept, so a directly connected slot runs while the dialog is
    // still open.
    connect(m_restoreButton, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> chosen = m_list->selectedItems();
        if (chosen.size() != 1)
            return;
        const int row = m_list->row(chosen.front());
        if (row < 1)
            return;
        emit restoreRequested(textOfRow(row));
        accept();
    });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TextVersionsDialog::onSelectionChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
}

void TextVersionsDialog::showVersions(std::vector<JournalEntry> versions, const QString& edited) {
    m_versions = std::move(versions);
    m_edited = edited;
    m_list->clear();
    m_list->addItem(tr("The text being edited"));
    for (const JournalEntry& version : m_versions)
        m_list->addItem(
            tr("%1, sent by %2").arg(JournalTimeText(version.utcMilliseconds), JournalWhoText(version)));
    choose(m_versions.empty() ? std::vector<int>{} : std::vector<int>{1});
    show();
    raise();
    activateWindow();
}

void TextVersionsDialog::choose(const std::vector<int>& rows) {
    m_list->clearSelection();
    for (const int row : rows)
        if (QListWidgetItem* item = m_list->item(row))
            item->setSelected(true);
    // Moves only the current row; the default selection command would drop a second chosen row.
    if (!rows.empty())
        m_list->setCurrentRow(rows.front(), QItemSelectionModel::Current);
    // Called by hand because an empty choice on a list with nothing selected sends no signal, and
    // the earlier comparison would stay.
    onSelectionChanged();
}

// Row 2 reads m_versions[1]; row 0 or a row past the last version gives the edited text.
QString TextVersionsDialog::textOfRow(int row) const {
    if (row <= 0 || static_cast<std::size_t>(row) > m_versions.size())
        return m_edited;
    return m_versions[static_cast<std::size_t>(row - 1)].after.value_or(QString());
}

QString TextVersionsDialog::titleOfRow(int row) const {
    if (row <= 0 || static_cast<std::size_t>(row) > m_versions.size())
        return tr("Being edited");
    return tr("Sent %1").arg(JournalTimeText(m_versions[static_cast<std::size_t>(row - 1)].utcMilliseconds));
}

void TextVersionsDialog::onSelectionChanged() {
    std::vector<int> rows;
    for (QListWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->row(item));
    // selectedItems promises no row order; once sorted, the smaller row is the newer text.
    std::sort(rows.begin(), rows.end());
    m_restoreButton->setEnabled(rows.size() == 1 && rows.front() >= 1);
    if (rows.empty() || rows.size() > 2) {
        m_difference->showDifference(QString(), QString(), QString(), QString());
        return;
    }
    // The older text on the left: a version against the edited text, or two versions.
    const int newer = rows.size() == 2 ? rows[0] : 0;
    // Rows 1 and 3 put row 3 on the left; row 2 alone is set against row 0. Row 0 alone compares
    // the edited text with itself.
    const int older = rows.size() == 2 ? rows[1] : rows[0];
    m_difference->showDifference(textOfRow(older), textOfRow(newer), titleOfRow(older), titleOfRow(newer));
}
