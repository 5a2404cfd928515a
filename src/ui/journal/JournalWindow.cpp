/*
 * Lists the journal in a filtered table, opens single entries, passes reverts on and exports the
 * filtered rows as CSV. Changes in the filter boxes start a short timer, and applyFilters then
 * builds one JournalFilter and hands it to the model, whose countsChanged signal refreshes the
 * count. Details and reverts go through one JournalDetailsDialog, whose request is given to the
 * registered JournalReverter that handles the entry's server. An export runs on its own thread
 * with its own store and reports back to the window's thread through onExportDone, so the widgets
 * are touched there alone.
 */
#include "ui/journal/JournalWindow.h"

#include "core/Clock.h"
#include "core/JournalFormats.h"
#include "core/ListCountText.h"
#include "ui/common/UiServices.h"
#include "ui/journal/JournalDetailsDialog.h"
#include "ui/journal/JournalReverter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Long enough to gather the keys of a typed word into one query, short enough to feel immediate.
constexpr int kFilterDelayMilliseconds = 250;

// The date is taken as local midnight and returned as UTC milliseconds, the unit the filter
// compares in.
std::int64_t LocalDayStart(const QDate& day) {
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

// The opener is needed twice: m_opener keeps a copy, from which exportRows opens a store for its
// thread, and the model takes the parameter itself.
JournalWindow::JournalWindow(JournalOpener opener, UiServices& services, QWidget* parent)
    : QWidget(parent), m_opener(opener), m_services(services), m_model(std::move(opener)) {
    setWindowTitle(tr("Journal"));
    resize(900, 520);

    m_serverBox = new QLineEdit(this);
    m_serverBox->setAccessibleName(tr("Server filter"));
    m_serverBox->setPlaceholderText(tr("Any server"));
    m_serverBox->setClearButtonEnabled(true);
    m_kindBox = new QComboBox(this);
    m_kindBox->setAccessibleName(tr("Kind filter"));
    m_kindBox->addItem(tr("Any kind"), QString());
    // The visible caption is translated, so each item also carries the kind's key; filterFromBoxes
    // reads the key and does not depend on the language.
    for (const JournalKind kind : AllJournalKinds())
        m_kindBox->addItem(JournalKindCaption(kind), JournalKindKey(kind));
    m_targetBox = new QLineEdit(this);
    m_targetBox->setAccessibleName(tr("Target filter"));
    m_targetBox->setPlaceholderText(tr("Any target"));
    m_targetBox->setClearButtonEnabled(true);
    m_textBox = new QLineEdit(this);
    m_textBox->setAccessibleName(tr("Text filter"));
    m_textBox->setPlaceholderText(tr("Any text"));
    m_textBox->setClearButtonEnabled(true);
    // The day comes from the injected clock and is converted to local time first, since near
    // midnight the UTC date can be a different one.
    const QDate today =
        QDateTime::fromMSecsSinceEpoch(services.clock().UtcMillisecondsNow()).toLocalTime().date();
    m_fromCheck = new QCheckBox(tr("&From:"), this);
    // The week offered here is only a suggestion: the date stays disabled, and out of the filter,
    // until its box is ticked.
    m_fromDate = new QDateEdit(today.addDays(-7), this);
    m_fromDate->setAccessibleName(tr("From date"));
    m_fromDate->setCalendarPopup(true);
    m_fromDate->setEnabled(false);
    m_toCheck = new QCheckBox(tr("&To:"), this);
    m_toDate = new QDateEdit(today, this);
    m_toDate->setAccessibleName(tr("To date"));
    m_toDate->setCalendarPopup(true);
    m_toDate->setEnabled(false);
    connect(m_fromCheck, &QCheckBox::toggled, m_fromDate, &QWidget::setEnabled);
    connect(m_toCheck, &QCheckBox::toggled, m_toDate, &QWidget::setEnabled);

    auto* filters = new QHBoxLayout;
    auto* serverLabel = new QLabel(tr("&Server:"), this);
    serverLabel->setBuddy(m_serverBox);
    auto* kindLabel = new QLabel(tr("&Kind:"), this);
    kindLabel->setBuddy(m_kindBox);
    auto* targetLabel = new QLabel(tr("T&arget:"), this);
    targetLabel->setBuddy(m_targetBox);
    auto* textLabel = new QLabel(tr("Te&xt:"), this);
    textLabel->setBuddy(m_textBox);
    for (QWidget* widget : std::initializer_list<QWidget*>{serverLabel, m_serverBox, kindLabel, m_kindBox,
                                                           targetLabel, m_targetBox, textLabel, m_textBox})
        filters->addWidget(widget);
    auto* dates = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_fromCheck, m_fromDate, m_toCheck, m_toDate})
        dates->addWidget(widget);
    dates->addStretch();
    m_countLabel = new QLabel(this);
    m_countLabel->setTextFormat(Qt::PlainText);
    m_countLabel->setAccessibleName(tr("Number of actions"));
    dates->addWidget(m_countLabel);

    m_table = new QTableView(this);
    // Tab leaves the table for the next control; the arrows move between its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setModel(&m_model);
    m_table->setAccessibleName(tr("Staff actions"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setTabKeyNavigation(false);
    // Fixed row heights and column widths: nothing about showing a screen of rows looks
    // at the rows off the screen.
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    const int character = m_table->fontMetrics().averageCharWidth();
    // Widths are counted in average characters so that they follow the font: at 7 pixels a
    // character, the first column gets 168.
    header->resizeSection(JournalModel::When, character * 24);
    header->resizeSection(JournalModel::Who, character * 24);
    header->resizeSection(JournalModel::Server, character * 16);
    header->resizeSection(JournalModel::Kind, character * 20);
    header->resizeSection(JournalModel::Target, character * 18);
    // Lets eventFilter see Enter before the table handles it.
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { showDetails(index.row()); });

    m_statusLabel = new QLabel(this);
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_detailsButton = new QPushButton(tr("&Details…"), this);
    m_exportButton = new QPushButton(tr("&Export…"), this);
    m_closeButton = new QPushButton(tr("&Close"), this);
    connect(m_detailsButton, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        // Without a current cell the row is -1, for which showDetails relies on the model having
        // no entry.
        showDetails(current.isValid() ? current.row() : -1);
    });
    connect(m_exportButton, &QPushButton::clicked, this, &JournalWindow::exportRows);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_statusLabel, 1);
    buttons->addWidget(m_detailsButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_closeButton);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(dates);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    m_details = new JournalDetailsDialog(this);
    connect(m_details, &JournalDetailsDialog::revertRequested, this, &JournalWindow::revert);

    m_filterDelay = new QTimer(this);
    // Each change restarts the single shot, so only a pause lets it fire. With keys at 0, 100 and
    // 200 milliseconds the filter is applied once, at about 450.
    m_filterDelay->setSingleShot(true);
    m_filterDelay->setInterval(kFilterDelayMilliseconds);
    connect(m_filterDelay, &QTimer::timeout, this, &JournalWindow::applyFilters);
    const auto later = [this] { m_filterDelay->start(); };
    for (QLineEdit* box : {m_serverBox, m_targetBox, m_textBox})
        connect(box, &QLineEdit::textChanged, this, later);
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, later);
    connect(m_fromCheck, &QCheckBox::toggled, this, later);
    connect(m_toCheck, &QCheckBox::toggled, this, later);
    connect(m_fromDate, &QDateEdit::dateChanged, this, later);
    connect(m_toDate, &QDateEdit::dateChanged, this, later);
    connect(&m_model, &JournalModel::countsChanged, this, &JournalWindow::updateCount);
    updateCount();
}

// The export's function uses this window to post its result, so the window must outlive it;
// closing during a long export therefore waits here until it has ended. A result already posted by
// then is dropped by Qt together with its receiver.
JournalWindow::~JournalWindow() {
    if (m_exportThread) {
        m_exportThread->wait();
        delete m_exportThread;
    }
}

JournalFilter JournalWindow::filterFromBoxes() const {
    JournalFilter filter;
    filter.server = m_serverBox->text().trimmed();
    // If the chosen item's key names no kind, the list of kinds stays empty.
    if (const auto kind = JournalKindFromKey(m_kindBox->currentData().toString()))
        filter.kinds = {*kind};
    filter.target = m_targetBox->text().trimmed();
    filter.text = m_textBox->text().trimmed();
    if (m_fromCheck->isChecked())
        filter.fromUtcMilliseconds = LocalDayStart(m_fromDate->date());
    // The chosen day is included whole: the limit is the last millisecond before the next local
    // midnight, so 5 March ends at 23:59:59.999. Adding a calendar day instead of 24 hours keeps
    // this right on days when the clocks change.
    if (m_toCheck->isChecked())
        filter.toUtcMilliseconds = LocalDayStart(m_toDate->date().addDays(1)) - 1;
    return filter;
}

void JournalWindow::applyFilters() {
    // A direct call, as from showForTarget, makes the waiting timer pointless; stopping it avoids
    // a second run.
    m_filterDelay->stop();
    const JournalFilter filter = filterFromBoxes();
    // Typing a letter and deleting it again, or adding a space at the end, gives an equal filter,
    // and the model is then left alone.
    if (filter != m_model.filter())
        m_model.setFilter(filter);
}

void JournalWindow::reload() {
    m_model.reload();
}

void JournalWindow::showForTarget(const QString& target) {
    // Only the target box is changed; whatever the other boxes hold goes on narrowing the rows.
    // Changing the text starts the delay timer, so the filter is applied directly below instead of
    // after the pause.
    m_targetBox->setText(target);
    applyFilters();
    show();
    raise();
    activateWindow();
}

void JournalWindow::updateCount() {
    // Until the model has finished counting, its numbers would be provisional, so none are shown.
    if (!m_model.isComplete()) {
        m_countLabel->setText(tr("Counting…"));
        return;
    }
    const auto shown = static_cast<int>(m_model.rowCount());
    // The total is raised to at least the number shown, so the text cannot name more rows than
    // there are in all: 12 shown with a total of 10 counts as 12 of 12.
    const auto all = static_cast<int>(std::max<std::int64_t>(m_model.totalCount(), shown));
    m_countLabel->setText(
        ListCountText(shown, all, !m_model.filter().isEmpty(), tr("action"), tr("actions")));
}

void JournalWindow::showDetails(int row) {
    const auto entry = m_model.entryAt(row);
    if (!entry)
        return;
    // Asks only whether some reverter was ever added and whether this kind of entry can be
    // reverted. The button thus also appears for a server that is not open now; revert then tells
    // the user to connect. It is set before showEntry so that the dialog opens with the right
    // buttons.
    m_details->setRevertible(!m_reverters.empty() && JournalReverter::canRevert(*entry));
    m_details->showEntry(*entry);
}

void JournalWindow::addReverter(JournalReverter* reverter) {
    // The list holds QPointers and owns nothing: when a reverter is destroyed with its session's
    // window, its place turns null and reverterFor passes over it.
    m_reverters.emplace_back(reverter);
}

// The first living reverter that handles the entry's servers is taken; null means that none does.
JournalReverter* JournalWindow::reverterFor(const JournalEntry& entry) const {
    for (const QPointer<JournalReverter>& reverter : m_reverters)
        if (reverter && reverter->handles(entry))
            return reverter;
    return nullptr;
}

void JournalWindow::revert(const JournalEntry& entry) {
    JournalReverter* reverter = reverterFor(entry);
    if (reverter == nullptr) {
        // The details dialog is the parent, as that is where the button was clicked and the
        // message has to appear above it.
        m_services.ShowMessageBox(m_details, tr("Warning"),
                                  tr("%1 is not open; connect to it to revert this action.")
                                      .arg(entry.gameServer.isEmpty() ? entry.listServer : entry.gameServer),
                                  BoxIcon::Warning);
        return;
    }
    // The details make way for the reverter's own dialog only once the question is on its way.
    // After a failure, which the reverter has already explained, they stay open.
    if (reverter->revert(entry))
        m_details->hide();
}

bool JournalWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter opens the details of the current row. The key is swallowed even without a current
        // row, so it never reaches the table.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = m_table->currentIndex();
            if (current.isValid())
                showDetails(current.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void JournalWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Entries may have been added while the window was hidden, so each showing reads the journal
    // afresh.
    m_model.reload();
}

void JournalWindow::exportRows() {
    // m_exportThread doubles as the sign that an export is running; a second one would overwrite
    // the pointer to the first.
    if (m_exportThread)
        return;
    QString selectedFilter;
    const QString path = m_services.GetSaveFileName(this, tr("Export journal"),
                                                    QDir::home().filePath(QStringLiteral("journal.csv")),
                                                    tr("CSV file (*.csv)"), &selectedFilter);
    if (path.isEmpty())
        return;
    // Copies are taken before the thread starts, so that later changes in the boxes do not affect
    // a running export. This is the filter the table uses, not text typed a moment ago that is
    // still waiting for the delay.
    const JournalFilter filter = m_model.filter();
    JournalOpener opener = m_opener;
    m_exportButton->setEnabled(false);
    m_statusLabel->setText(tr("Exporting…"));
    // The rows are read and written on a thread of their own: a million of them take a while.
    m_exportThread = QThread::create([this, opener, filter, path] {
        QString error;
        qint64 rows = 0;
        bool written = false;
        // The store is opened, used and closed on this thread and shares nothing with the model's.
        // The opener may return null, which is reported like any other failure.
        std::unique_ptr<JournalStore> store = opener();
        // QSaveFile writes to a temporary file and puts it in place only on commit(). Every path
        // that ends without a commit leaves an existing file of this name as it was.
        QSaveFile file(path);
        if (!store)
            error = tr("the journal cannot be read");
        else if (!file.open(QIODevice::WriteOnly))
            error = file.errorString();
        else {
            file.write(JournalCsvHeader());
            // The rows are written as they are visited and not gathered first, so memory use does
            // not grow with their number. A failed write returns false from the visitor.
            const bool read =
                store->visit(filter, JournalOrder::NewestFirst, [&file, &rows](const JournalEntry& e) {
                    ++rows;
                    return file.write(JournalCsvRow(e)) >= 0;
                });
            if (!read)
                error = tr("the journal cannot be read");
            else if (!file.commit())
                error = file.errorString();
            else
                written = true;
        }
        // The result is queued to the window's thread, because widgets may not be touched from
        // this one. The values are captured by copy, since the locals are gone by the time the
        // call runs.
        QMetaObject::invokeMethod(
            this, [this, written, path, rows, error] { onExportDone(written, path, rows, error); },
            Qt::QueuedConnection);
    });
    m_exportThread->start();
}

void JournalWindow::onExportDone(bool written, const QString& path, qint64 rows, const QString& error) {
    // This call can arrive while the thread is still returning from its function, and a QThread
    // must not be deleted before it has finished. The wait is therefore short.
    m_exportThread->wait();
    delete m_exportThread;
    // Opens the way for the next export, as exportRows returns early while this pointer is set.
    m_exportThread = nullptr;
    m_exportButton->setEnabled(true);
    if (written) {
        m_statusLabel->setText(tr("Exported %1 to %2")
                                   .arg(ListCountText(static_cast<int>(rows), static_cast<int>(rows), false,
                                                      tr("action"), tr("actions")),
                                        QDir::toNativeSeparators(path)));
    } else {
        m_statusLabel->clear();
        m_services.ShowMessageBox(
            this, tr("Warning"),
            tr("The journal could not be exported to %1: %2").arg(QDir::toNativeSeparators(path), error),
            BoxIcon::Warning);
    }
    // Emitted for success and failure alike, after the window is ready again; on failure only once
    // ShowMessageBox has returned.
    emit exportFinished(written, path);
}
