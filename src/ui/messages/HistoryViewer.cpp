#include "ui/messages/HistoryViewer.h"

#include "core/ClientSettings.h"
#include "core/HistoryLines.h"
#include "core/MessageHistory.h"
#include "core/ProgramFolder.h"
#include "core/Player.h"
#include "core/WireText.h"
#include "ui/common/UiServices.h"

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
#include <QVBoxLayout>

namespace {

// 30 points at the 96 dots per inch the view lays out in.
constexpr qreal kTabStopPixels = 40;
const RichTextLook kLook{"MS Sans Serif", 11, 30};

const QColor kHitBackground(255, 255, 0);
// The line edit's frame, text margins and clear button around its text.
constexpr int kSearchEditChrome = 40;

QColor ToQColor(const RgbColor& color) {
    return QColor(color.red, color.green, color.blue);
}

} // namespace

HistoryViewer::HistoryViewer(const ClientSettings& settings, UiServices& services, const QString& programFolder,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_settings(settings), m_services(services),
      m_programFolder(programFolder) {
    setWindowTitle(QStringLiteral("Server message"));

    m_historyView = new QTextEdit(this);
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
    connect(m_searchEdit, &QLineEdit::textChanged, this, &HistoryViewer::findText);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &HistoryViewer::findNext);

    m_openFolderButton = new QPushButton(QStringLiteral("Open &folder"), this);
    m_openFolderButton->setObjectName(QStringLiteral("openFolderButton"));
    connect(m_openFolderButton, &QPushButton::clicked, this, &HistoryViewer::onOpenFolderClicked);
    m_saveButton = new QPushButton(QStringLiteral("&Save"), this);
    m_closeButton = new QPushButton(QStringLiteral("&Close"), this);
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
    m_historyView->clear();
    m_lines.clear();
    QFont base(QString::fromUtf8(kLook.fontFace));
    base.setPointSize(kLook.fontPoints);
    m_historyView->document()->setDefaultFont(base);
    const std::vector<std::string> history = LoadHistory(m_programFolder, player);
    for (const RichLine& line : HistoryLines(history, m_settings.AccountName, player.nickname))
        appendLine(line);
    findText(m_searchEdit->text());
    setWindowTitle(QStringLiteral("History: ") + TextFromWire(player.nickname));
    show();
    raise();
    activateWindow();
}

void HistoryViewer::appendLine(const RichLine& line) {
    QTextCursor cursor(m_historyView->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_lines.empty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
    format.setForeground(ToQColor(line.color));
    cursor.insertText(TextFromWire(line.text), format);
    m_lines.push_back(line);
}

void HistoryViewer::findText(const QString& text) {
    QList<QTextEdit::ExtraSelection> hits;
    if (!text.isEmpty()) {
        QTextCharFormat marked;
        marked.setBackground(kHitBackground);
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

void HistoryViewer::findNext() {
    const QString text = m_searchEdit->text();
    if (text.isEmpty())
        return;
    const QTextDocument* document = m_historyView->document();
    QTextCursor hit = document->find(text, m_historyView->textCursor());
    if (hit.isNull())
        hit = document->find(text);
    if (hit.isNull())
        return;
    m_historyView->setTextCursor(hit);
    m_historyView->ensureCursorVisible();
}

void HistoryViewer::onOpenFolderClicked() {
    const QString folder = QFileInfo(HistoryFilePath(m_programFolder, {})).path();
    // Before the first message there is no folder yet for the desktop to open.
    QDir().mkpath(folder);
    if (!m_services.OpenWithDesktop(folder))
        m_services.ShowMessageBox(this, QStringLiteral("Error"),
                                  QStringLiteral("Cannot open the folder \"") + folder + QStringLiteral("\"."),
                                  BoxIcon::Error);
}

void HistoryViewer::onSaveClicked() {
    QString path = m_services.GetSaveFileName(
        this, QStringLiteral("Save text"), QStringLiteral("*.rtf"),
        QStringLiteral("RTF file (*.rtf);;Text file (*.txt);;All files (*)"), nullptr);
    if (path.isEmpty())
        return;
    // The dialog's default extension, for a name typed without one.
    if (!QFileInfo(path).fileName().contains('.'))
        path += QStringLiteral(".rtf");
    saveToFile(path);
}

bool HistoryViewer::saveToFile(const QString& path) {
    const bool rtf = QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
    const std::string contents = rtf ? WriteRtf(m_lines, kLook) : WritePlainText(m_lines);
    QSaveFile file(path);
    if (OpenOwnerOnly(file) &&
        file.write(contents.data(), static_cast<qint64>(contents.size())) ==
            static_cast<qint64>(contents.size()) &&
        file.commit())
        return true;
    m_services.ShowMessageBox(
        this, QStringLiteral("Error"),
        QStringLiteral("Cannot write the file \"") + path + QStringLiteral("\"."), BoxIcon::Error);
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
