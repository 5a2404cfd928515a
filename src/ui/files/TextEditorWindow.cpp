#include "ui/files/TextEditorWindow.h"

#include "core/NpcRoster.h"
#include "core/RtfWriter.h"
#include "core/ServerNpc.h"
#include "core/ServerSenders.h"
#include "protocol/EditorRequest.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"
#include "ui/files/FindDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 488;
constexpr int kHeight = 384;
constexpr int kEditorPointSize = 9;
const char* const kEditorFont = "Courier New";

const QString kRtfFilter = QStringLiteral("RTF file (*.rtf)");
const QString kTextFilter = QStringLiteral("Text file (*.txt)");
const QString kAllFilesFilter = QStringLiteral("All files (*)");

// A name typed without an extension gets the one of the chosen file type.
QString WithChosenExtension(const QString& path, const QString& selectedFilter) {
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    if (selectedFilter == kRtfFilter)
        return path + QStringLiteral(".rtf");
    if (selectedFilter == kTextFilter)
        return path + QStringLiteral(".txt");
    return path;
}

std::string RichTextOf(const std::string& text) {
    std::vector<RichLine> lines;
    for (std::string& textLine : LinesOfEditorText(text)) {
        RichLine& line = lines.emplace_back();
        line.text = std::move(textLine);
    }
    RichTextLook look;
    look.fontFace = kEditorFont;
    look.fontPoints = kEditorPointSize;
    return WriteRtf(lines, look);
}

} // namespace

TextEditorWindow::TextEditorWindow(GameSender& game, NpcSender& npcServer, UiServices& services,
                                   const NpcRoster& npcs, QWidget* parent)
    : QWidget(parent), m_game(game), m_npcServer(npcServer), m_services(services), m_npcs(npcs) {
    setWindowTitle(QStringLiteral("Serverflag List"));
    resize(kWidth, kHeight);

    m_imagePanel = new QWidget(this);
    m_imageLabel = new QLabel(QStringLiteral("Weapon image:"), m_imagePanel);
    m_imageEdit = new QLineEdit(m_imagePanel);
    m_imageLabel->setBuddy(m_imageEdit);
    auto* imageRow = new QHBoxLayout(m_imagePanel);
    imageRow->addWidget(m_imageLabel);
    imageRow->addWidget(m_imageEdit, 1);
    m_imagePanel->hide();

    m_editor = new QPlainTextEdit(this);
    QFont font(QString::fromLatin1(kEditorFont));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(kEditorPointSize);
    m_editor->setFont(font);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The found text stays marked while the find dialog has the focus.
    KeepSelectionVisible(*m_editor);

    m_buttonPanel = new QWidget(this);
    m_findButton = new QPushButton(QStringLiteral("&Find"), m_buttonPanel);
    m_sendButton = new QPushButton(QStringLiteral("&Send"), m_buttonPanel);
    m_closeButton = new QPushButton(QStringLiteral("&Close"), m_buttonPanel);
    auto* buttonRow = new QHBoxLayout(m_buttonPanel);
    buttonRow->addWidget(m_findButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_sendButton);
    buttonRow->addWidget(m_closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_imagePanel);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_buttonPanel);

    m_findDialog = new FindDialog(this);

    connect(m_closeButton, &QPushButton::clicked, this, &TextEditorWindow::onCloseClicked);
    connect(m_findButton, &QPushButton::clicked, this, &TextEditorWindow::onFindClicked);
    connect(m_sendButton, &QPushButton::clicked, this, &TextEditorWindow::onSendClicked);
    connect(m_findDialog, &FindDialog::findRequested, this, &TextEditorWindow::findNext);
    connect(m_findDialog, &FindDialog::closed, this, &TextEditorWindow::onFindDialogClosed);

    // Esc does what Close does: the text stays for the next show, nothing is sent.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TextEditorWindow::onCloseClicked);

    // The window sees every key first, so F3 works wherever the focus is.
    for (QWidget* control : {static_cast<QWidget*>(m_editor), static_cast<QWidget*>(m_imageEdit),
                             static_cast<QWidget*>(m_closeButton), static_cast<QWidget*>(m_findButton),
                             static_cast<QWidget*>(m_sendButton)})
        control->installEventFilter(this);
}

TextEditorWindow::~TextEditorWindow() = default;

void TextEditorWindow::showText(EditorMode mode, const std::vector<std::string>* lines, const ServerNpc* npc,
                         std::string_view weaponImage, std::string_view subjectName) {
    m_mode = mode;
    m_subjectName = subjectName;
    m_weaponImage = weaponImage;
    m_npcId = npc != nullptr ? std::optional<std::int32_t>(npc->NpcId) : std::nullopt;

    setWindowTitle(TextFromWire(EditorCaption(mode, m_subjectName)));
    if (lines != nullptr)
        m_editor->setPlainText(TextFromWire(EditorText(*lines)));
    else
        m_editor->clear();

    const bool weapon = mode == EditorMode::WeaponScript;
    if (weapon)
        m_imageEdit->setText(TextFromWire(m_weaponImage));
    m_imagePanel->setVisible(weapon);

    const bool readOnly = IsReadOnlyMode(mode);
    m_sendButton->setText(readOnly ? QStringLiteral("&Save") : QStringLiteral("&Send"));
    m_editor->setReadOnly(readOnly);
    // A dump is only read; the editable texts keep their undo.
    m_editor->setUndoRedoEnabled(!readOnly);

    show();
    raise();
    activateWindow();
}

void TextEditorWindow::forgetNpc(std::int32_t npcId) {
    if (m_npcId == npcId)
        m_npcId.reset();
}

void TextEditorWindow::forgetAllNpcs() {
    m_npcId.reset();
}

void TextEditorWindow::onCloseClicked() {
    hide();
}

void TextEditorWindow::onFindClicked() {
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void TextEditorWindow::onSendClicked() {
    if (IsReadOnlyMode(m_mode)) {
        QString selectedFilter = kRtfFilter;
        const QString path =
            m_services.GetSaveFileName(this, QStringLiteral("Save text"), QStringLiteral("*.rtf"),
                                               kRtfFilter + ";;" + kTextFilter + ";;" + kAllFilesFilter,
                                               &selectedFilter);
        if (!path.isEmpty() && !saveToFile(WithChosenExtension(path, selectedFilter)))
            return;
        hide();
        return;
    }
    sendText();
}

void TextEditorWindow::sendText() {
    UiServices& services = m_services;
    const std::optional<std::string> text = TextForSending(services, this, m_editor->toPlainText());
    if (!text)
        return;
    std::optional<std::string> image;
    if (m_mode == EditorMode::WeaponScript) {
        image = SingleLineForSending(services, this, m_imageEdit->text());
        if (!image)
            return;
    }
    // An NPC that has left the session since its text came has nothing to receive it.
    if (m_npcId && m_npcs.FindNpcById(*m_npcId) == nullptr)
        m_npcId.reset();
    const EditorContent content{m_mode, *text, m_subjectName, image.value_or(std::string()), m_npcId};
    const EditorSendOutcome outcome = BuildEditorRequest(content);
    if (const auto* refusal = std::get_if<EditorRefusal>(&outcome)) {
        services.ShowMessageBox(this, QStringLiteral("Warning"), TextFromWire(refusal->text), BoxIcon::Warning);
        return;
    }
    if (const auto* request = std::get_if<EditorRequest>(&outcome)) {
        const bool game = request->peer == EditorPeer::Game;
        const SendResult result = game ? m_game.SendToGame(request->id, request->payload)
                                       : m_npcServer.SendToNpc(request->id, request->payload);
        // The window stays with the user's edits, to be sent again or saved elsewhere.
        if (!ConfirmSent(services, this, result, game ? TargetServer::Game : TargetServer::Npc,
                         QString::fromLatin1(EditorTextName(m_mode))))
            return;
    }
    if (HidesAfterSend(m_mode))
        hide();
}

bool TextEditorWindow::saveToFile(const QString& path) {
    // Only the read-only dumps are saved, and their text came from the wire, so every
    // character has its byte.
    const std::string text = TextToWire(m_editor->toPlainText()).bytes;
    const std::string contents = QFileInfo(path).suffix().toLower() == QStringLiteral("rtf")
                                     ? RichTextOf(text)
                                     : text;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(contents.data(), static_cast<qint64>(contents.size())) == static_cast<qint64>(contents.size()) &&
        file.commit())
        return true;
    m_services.ShowMessageBox(this, QStringLiteral("Error"),
                                      QStringLiteral("Cannot create file \"%1\". %2")
                                          .arg(QDir::toNativeSeparators(path), file.errorString()),
                                      BoxIcon::Error);
    return false;
}

void TextEditorWindow::findNext() {
    const QString searchText = m_findDialog->findText();
    if (searchText.isEmpty())
        return;
    const QTextDocument::FindFlags options = m_findDialog->findOptions();
    QTextDocument* document = m_editor->document();
    QTextCursor found = document->find(searchText, m_editor->textCursor().selectionEnd(), options);
    if (found.isNull())
        found = document->find(searchText, 0, options);
    if (found.isNull()) {
        m_services.ShowMessageBox(this, QStringLiteral("Information"),
                                          QStringLiteral("Search string ") + searchText +
                                              QStringLiteral(" not found"),
                                          BoxIcon::Information);
        return;
    }
    QTextCursor selection(document);
    selection.setPosition(found.selectionStart());
    selection.setPosition(found.selectionStart() + static_cast<int>(searchText.size()), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(selection);
    m_editor->ensureCursorVisible();
}

void TextEditorWindow::onFindDialogClosed() {
    if (isVisible())
        m_editor->setFocus();
}

bool TextEditorWindow::takeFindKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_F3)
        return false;
    if (m_findDialog->findText().isEmpty())
        onFindClicked();
    else
        findNext();
    return true;
}

bool TextEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && takeFindKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TextEditorWindow::keyPressEvent(QKeyEvent* event) {
    if (!takeFindKey(event))
        QWidget::keyPressEvent(event);
}

void TextEditorWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_findDialog->hide();
}
