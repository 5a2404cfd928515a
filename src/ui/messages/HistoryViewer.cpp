#include "ui/messages/HistoryViewer.h"

#include "core/ClientSettings.h"
#include "core/HistoryLines.h"
#include "core/MessageHistory.h"
#include "core/Player.h"
#include "core/WireText.h"
#include "ui/common/AppContext.h"
#include "ui/common/UiServices.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kButtonBandHeight = 40;
// 30 points at the 96 dots per inch the view lays out in.
constexpr qreal kTabStopPixels = 40;
const RichTextLook kLook{"MS Sans Serif", 11, 30};

QColor ToQColor(const RgbColor& color) {
    return QColor(color.red, color.green, color.blue);
}

} // namespace

HistoryViewer::HistoryViewer(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_context(context), m_editors(context) {
    setWindowTitle(QStringLiteral("Server message"));

    historyView = new QTextEdit(this);
    historyView->setReadOnly(true);
    historyView->setUndoRedoEnabled(false);
    historyView->setAcceptRichText(true);
    historyView->setFrameShape(QFrame::NoFrame);
    historyView->setFocusPolicy(Qt::ClickFocus);
    historyView->setLineWrapMode(QTextEdit::NoWrap);
    historyView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    historyView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    historyView->setTabStopDistance(kTabStopPixels);

    auto* buttonBand = new QWidget(this);
    buttonBand->setFixedHeight(kButtonBandHeight);
    Button1 = new QPushButton(QStringLiteral("&Save"), buttonBand);
    CloseButton = new QPushButton(QStringLiteral("&Close"), buttonBand);
    auto* buttonLayout = new QHBoxLayout(buttonBand);
    buttonLayout->setContentsMargins(8, 6, 8, 6);
    buttonLayout->addStretch();
    buttonLayout->addWidget(Button1);
    buttonLayout->addWidget(CloseButton);
    connect(Button1, &QPushButton::clicked, this, &HistoryViewer::Button1Click);
    connect(CloseButton, &QPushButton::clicked, this, &HistoryViewer::CloseButtonClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(historyView, 1);
    layout->addWidget(buttonBand);

    // The form sees Escape first.
    for (QWidget* control : std::initializer_list<QWidget*>{historyView, Button1, CloseButton})
        control->installEventFilter(this);

    move(32, 32);
    resize(438, 402);
}

void HistoryViewer::showHistory(const Player& player) {
    historyView->clear();
    m_lines.clear();
    QFont base(QString::fromUtf8(kLook.fontFace));
    base.setPointSize(kLook.fontPoints);
    historyView->document()->setDefaultFont(base);
    const std::vector<std::string> history = LoadHistory(m_context.programFolder, player);
    for (const RichLine& line : HistoryLines(history, m_context.settings.AccountName, player.nickname))
        AppendLine(line);
    setWindowTitle(QStringLiteral("History: ") + TextFromWire(player.nickname));
    show();
    raise();
    activateWindow();
}

void HistoryViewer::AppendLine(const RichLine& line) {
    QTextCursor cursor(historyView->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_lines.empty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
    format.setForeground(ToQColor(line.color));
    cursor.insertText(TextFromWire(line.text), format);
    m_lines.push_back(line);
}

void HistoryViewer::Button1Click() {
    QString path = m_context.services.GetSaveFileName(
        this, QStringLiteral("Save text"), QStringLiteral("*.rtf"),
        QStringLiteral("RTF file (*.rtf);;Text file (*.txt);;All files (*)"), nullptr);
    if (path.isEmpty())
        return;
    // The dialog's default extension, for a name typed without one.
    if (!QFileInfo(path).fileName().contains('.'))
        path += QStringLiteral(".rtf");
    SaveToFile(path);
}

bool HistoryViewer::SaveToFile(const QString& path) {
    const bool rtf = QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
    const std::string contents = rtf ? WriteRtf(m_lines, kLook) : WritePlainText(m_lines);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(contents.data(), static_cast<qint64>(contents.size())) ==
            static_cast<qint64>(contents.size()) &&
        file.commit())
        return true;
    m_context.services.ShowMessageBox(
        this, QStringLiteral("Error"),
        QStringLiteral("Cannot write the file \"") + path + QStringLiteral("\"."), BoxIcon::Error);
    return false;
}

void HistoryViewer::CloseButtonClick() {
    hide();
}

void HistoryViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}

bool HistoryViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
