/*
 * Shows a player's message history page by page, searches it and saves the shown page. showHistory
 * picks the player and calls findText, which loads the newest page and marks the hits on it. If
 * that page has none, or findNext runs past its last one, searchOlderStep reads further back
 * through m_older in timed pieces until an entry matches, and that entry opens a new page. m_older
 * is thus the shared reading position: what a page or a search step has consumed is not read again
 * until showNewestPage starts over. m_lines holds the lines of the shown page for saving.
 */
#include "ui/messages/HistoryViewer.h"

#include "core/ClientSettings.h"
#include "core/DialogFolders.h"
#include "core/HistoryLines.h"
#include "core/MessageHistory.h"
#include "core/ProgramFolder.h"
#include "core/Player.h"
#include "core/WireText.h"
#include "ui/common/ReadableColours.h"
#include "ui/common/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// 30 points at the 96 dots per inch the view lays out in.
constexpr qreal kTabStopPixels = 40;
const RichTextLook kLook{"MS Sans Serif", 11, 30};

const QColor kHitBackground(255, 255, 0);
// The line edit's frame, text margins and clear button around its text.
constexpr int kSearchEditChrome = 40;
// Counted in entries; a page holds two strings for each, so showPage stops at 100 strings.
constexpr std::size_t kEntriesShown = 50;
constexpr std::int64_t kSearchStepBytes = 1024 * 1024;

QColor ToQColor(const RgbColor& color) {
    return QColor(color.red, color.green, color.blue);
}

} // namespace

HistoryViewer::HistoryViewer(const ClientSettings& settings, UiServices& services, const QString& programFolder,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_settings(settings), m_services(services),
      m_programFolder(programFolder) {
    setWindowTitle(tr("Server message"));

    m_historyView = new QTextEdit(this);
    m_historyView->setAccessibleName(tr("History"));
    m_historyView->setReadOnly(true);
    m_historyView->setUndoRedoEnabled(false);
    m_historyView->setAcceptRichText(true);
    m_historyView->setFrameShape(QFrame::NoFrame);
    m_historyView->setFocusPolicy(Qt::ClickFocus);
    m_historyView->setLineWrapMode(QTextEdit::NoWrap);
    m_historyView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_historyView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_historyView->setTabStopDistance(kTabStopPixels);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setAccessibleName(tr("Search the history"));
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->setPlaceholderText(tr("Search (F3: next)"));
    m_searchEdit->setAccessibleName(tr("Search the history"));
    m_searchEdit->setClearButtonEnabled(true);
    // Room for the whole placeholder beside the clear button, in whatever font the desktop gives.
    m_searchEdit->setMinimumWidth(m_searchEdit->fontMetrics().horizontalAdvance(m_searchEdit->placeholderText()) +
                                  kSearchEditChrome);
    m_searchResult = new QLabel(this);
    m_searchResult->setObjectName(QStringLiteral("searchResultLabel"));
    m_searchResult->setTextFormat(Qt::PlainText);
    // Each change of the text starts a new search from the newest page, while Enter goes on to the
    // next hit.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &HistoryViewer::findText);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &HistoryViewer::findNext);

    m_openFolderButton = new QPushButton(tr("Open &folder"), this);
    m_openFolderButton->setObjectName(QStringLiteral("openFolderButton"));
    connect(m_openFolderButton, &QPushButton::clicked, this, &HistoryViewer::onOpenFolderClicked);
    m_saveButton = new QPushButton(tr("&Save"), this);
    m_closeButton = new QPushButton(tr("&Close"), this);
    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setContentsMargins(8, 6, 8, 6);
    // Its own spacing: the window's layout, which it sits in, has none.
    buttonLayout->setSpacing(6);
    buttonLayout->addWidget(m_searchEdit, 1);
    buttonLayout->addWidget(m_searchResult);
    buttonLayout->addWidget(m_openFolderButton);
    buttonLayout->addWidget(m_saveButton);
    buttonLayout->addWidget(m_closeButton);
    connect(m_saveButton, &QPushButton::clicked, this, &HistoryViewer::onSaveClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &HistoryViewer::hide);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_historyView, 1);
    layout->addLayout(buttonLayout);

    // The form sees Escape first.
    for (QWidget* control : std::initializer_list<QWidget*>{m_historyView, m_searchEdit, m_openFolderButton,
                                                                   m_saveButton, m_closeButton})
        control->installEventFilter(this);

    move(32, 32);
    resize(438, 402);
}

void HistoryViewer::showHistory(const Player& player) {
    m_account = player.account;
    m_nickname = player.nickname;
    // Loads the page too, so it must come after the account and nickname are set. A text left in
    // the search box is applied to the new player at once.
    findText(m_searchEdit->text());
    setWindowTitle(tr("History: %1").arg(TextFromWire(player.nickname)));
    show();
    raise();
    activateWindow();
}

// Opens the file's tail afresh, which puts the reading position back at the newest entry and picks
// up messages written since the last time.
void HistoryViewer::showNewestPage() {
    m_older =
        HistoryTail::OfFile(HistoryFilePath(ServerHistoryFolder(m_programFolder, serverName()), m_account));
    m_newestPage = true;
    showPage(std::nullopt);
}

// Fills the view with up to kEntriesShown entries, read backwards from where m_older stands. first
// is an entry the search has already taken from m_older; it has to be handed in, as reading on
// would miss it.
void HistoryViewer::showPage(std::optional<HistoryEntry> first) {
    m_historyView->clear();
    m_lines.clear();
    QFont base(QString::fromUtf8(kLook.fontFace));
    base.setPointSize(kLook.fontPoints);
    m_historyView->document()->setDefaultFont(base);
    std::vector<std::string> page;
    if (first) {
        page.push_back(std::move(first->header));
        page.push_back(std::move(first->text));
    }
    // With a first entry the page starts at two strings and takes 49 more entries; without one it
    // takes 50. A missing or exhausted tail just leaves the page shorter.
    while (m_older && page.size() < 2 * kEntriesShown) {
        std::optional<HistoryEntry> entry = m_older->OlderEntry();
        if (!entry)
            break;
        page.push_back(std::move(entry->header));
        page.push_back(std::move(entry->text));
    }
    for (const RichLine& line : HistoryLines(page, m_settings.AccountName, m_nickname))
        appendLine(line);
}

void HistoryViewer::appendLine(const RichLine& line) {
    QTextCursor cursor(m_historyView->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so only later lines need a new one; otherwise the
    // page would begin with a blank line.
    if (!m_lines.empty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
    // The saved file keeps the history's own colours; the view shows them as they read
    // on its background, and the message lines in the palette's text colour.
    const QPalette& colours = m_historyView->palette();
    format.setForeground(line.color == kMessageLineColor
                             ? colours.color(QPalette::Text)
                             : ReadableOn(ToQColor(line.color), colours.color(QPalette::Base)));
    // The header of an entry nobody is named in is the client's own word.
    const QString shown = line.text == kUnknownHeader
                              ? QCoreApplication::translate("HistoryLines", kUnknownHeader)
                              : TextFromWire(line.text);
    cursor.insertText(shown, format);
    // Kept in step with the view, so that saving writes the lines of the page on show.
    m_lines.push_back(line);
}

// Marks every hit on the shown page and puts the cursor on the first, from where findNext
// continues. Without hits the cursor goes to the start, and an empty text clears both the marks
// and the "No match" label.
void HistoryViewer::markHits(const QString& text) {
    QList<QTextEdit::ExtraSelection> hits;
    if (!text.isEmpty()) {
        QTextCharFormat marked;
        // Black on yellow on any desktop: a dark one's light text would not show on it.
        marked.setBackground(kHitBackground);
        marked.setForeground(QColor(0, 0, 0));
        const QTextDocument* document = m_historyView->document();
        for (QTextCursor hit = document->find(text); !hit.isNull(); hit = document->find(text, hit))
            hits.append({hit, marked});
    }
    m_historyView->setExtraSelections(hits);
    m_searchResult->setText(!text.isEmpty() && hits.isEmpty() ? tr("No match") : QString());
    QTextCursor start(m_historyView->document());
    m_historyView->setTextCursor(hits.isEmpty() ? start : hits.first().cursor);
    m_historyView->ensureCursorVisible();
}

// Restarts the search for a changed text or player. Older entries are read only if the newest page
// has no hit.
void HistoryViewer::findText(const QString& text) {
    // Makes a step still waiting in the timer stale: one queued with generation 4 finds 5 here and
    // returns without touching the new page.
    ++m_searchGeneration;
    m_searching = false;
    // Every search starts from the newest entries.
    showNewestPage();
    markHits(text);
    if (!text.isEmpty() && m_historyView->extraSelections().isEmpty())
        startOlderSearch();
}

// Moves to the next hit on the page, then on to older entries. While a search is already running
// it does nothing, so repeated F3 presses do not restart it.
void HistoryViewer::findNext() {
    const QString text = m_searchEdit->text();
    if (text.isEmpty() || m_searching)
        return;
    const QTextDocument* document = m_historyView->document();
    // Starts behind the cursor's selection, which is the current hit, so the same hit is not found
    // again.
    QTextCursor hit = document->find(text, m_historyView->textCursor());
    if (!hit.isNull()) {
        m_historyView->setTextCursor(hit);
        m_historyView->ensureCursorVisible();
        return;
    }
    startOlderSearch();
}

// Queues the first step of a search through the unread entries. When none are left, it wraps round
// to the newest page, where markHits selects the first hit or reports that there is no match.
void HistoryViewer::startOlderSearch() {
    if (m_older && !m_older->finished()) {
        m_searching = true;
        const unsigned generation = ++m_searchGeneration;
        QTimer::singleShot(0, this, [this, generation] { searchOlderStep(generation); });
        return;
    }
    // Round to the newest entries' first hit.
    if (!m_newestPage)
        showNewestPage();
    markHits(m_searchEdit->text());
}

// Builds the entry's lines as showPage would and compares their decoded text, ignoring case as the
// document's own find does by default, so that an entry found here also gets marked on its page.
bool HistoryViewer::entryHasHit(const HistoryEntry& entry, const QString& text) const {
    for (const RichLine& line : HistoryLines({entry.header, entry.text}, m_settings.AccountName, m_nickname))
        if (TextFromWire(line.text).contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

// Reads about one megabyte of entries, then queues itself again with the same generation. It ends
// on a hit, at the end of the history, or when a newer search has raised the generation.
void HistoryViewer::searchOlderStep(unsigned generation) {
    if (generation != m_searchGeneration || !m_older)
        return;
    const QString text = m_searchEdit->text();
    // A piece of the file per turn, so that the window stays answering over a big history.
    const std::int64_t stopAt = std::max<std::int64_t>(0, m_older->unread() - kSearchStepBytes);
    // With 2.5 MB unread, the first turn stops at 1.5 MB and the next at 0.5 MB. At zero the
    // second condition keeps the loop going until OlderEntry returns nothing, which is what ends
    // the search.
    while (m_older->unread() > stopAt || m_older->unread() == 0) {
        std::optional<HistoryEntry> entry = m_older->OlderEntry();
        if (!entry) {
            m_searching = false;
            // Without a tail startOlderSearch cannot queue another step and takes its wrap-round
            // branch.
            m_older.reset();
            startOlderSearch();
            return;
        }
        if (entryHasHit(*entry, text)) {
            m_searching = false;
            m_newestPage = false;
            // The matching entry leads the new page, and m_older fills the rest with the entries
            // before it.
            showPage(std::move(entry));
            markHits(text);
            return;
        }
    }
    QTimer::singleShot(0, this, [this, generation] { searchOlderStep(generation); });
}

void HistoryViewer::onOpenFolderClicked() {
    // Before the first message there is no folder yet for the desktop to open.
    const QString folder = QDir::cleanPath(OpenServerHistoryFolder(m_programFolder, serverName()));
    if (!m_services.OpenWithDesktop(folder))
        m_services.ShowMessageBox(this, tr("Error"),
                                  tr("Cannot open the folder \"%1\".").arg(folder),
                                  BoxIcon::Error);
}

// Saves the page on show, not the whole history; an empty path means the dialog was cancelled.
void HistoryViewer::onSaveClicked() {
    QString path = m_services.GetSaveFileName(
        this, tr("Save text"), DialogStartFolder(m_programFolder, DialogPurpose::SaveHistory) + QStringLiteral("/*.rtf"),
        tr("RTF file (*.rtf);;Text file (*.txt);;All files (*)"), nullptr);
    if (path.isEmpty())
        return;
    RememberDialogFolder(m_programFolder, DialogPurpose::SaveHistory, path);
    // The dialog's default extension, for a name typed without one.
    if (!QFileInfo(path).fileName().contains('.'))
        path += QStringLiteral(".rtf");
    saveToFile(path);
}

// The extension picks the format, in either case of letters: "log.RTF" is written as RTF, and
// whatever does not end in rtf as plain text.
bool HistoryViewer::saveToFile(const QString& path) {
    const bool rtf = QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
    const std::string contents = rtf ? WriteRtf(m_lines, kLook) : WritePlainText(m_lines);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open or a short write leaves an existing file as it was.
    if (OpenOwnerOnly(file) &&
        file.write(contents.data(), static_cast<qint64>(contents.size())) ==
            static_cast<qint64>(contents.size()) &&
        file.commit())
        return true;
    m_services.ShowMessageBox(
        this, tr("Error"),
        tr("Cannot write the file \"%1\".").arg(path), BoxIcon::Error);
    return false;
}

void HistoryViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        hide();
    else if (event->key() == Qt::Key_F3)
        findNext();
    else
        QWidget::keyPressEvent(event);
}

// Catches Escape and F3 while a child control has the focus; keyPressEvent serves the same keys
// when they reach the window itself. Returning true keeps the control from handling the key too.
bool HistoryViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
        if (key == Qt::Key_F3) {
            findNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Only the pointer is kept, so the string must outlive the viewer or be replaced first; a later
// change to it is seen at the next read. Null goes back to the name in the settings.
void HistoryViewer::setServerName(const std::string* serverName) {
    m_serverName = serverName;
}

const std::string& HistoryViewer::serverName() const {
    return m_serverName != nullptr ? *m_serverName : m_settings.ServerName;
}
