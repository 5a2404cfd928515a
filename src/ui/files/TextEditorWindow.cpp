#include "ui/files/TextEditorWindow.h"

#include "core/RtfWriter.h"
#include "core/ServerNpc.h"
#include "protocol/EditorRequest.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"
#include "ui/files/FindDialog.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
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

TextEditorWindow::TextEditorWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Serverflag List"));
    resize(kWidth, kHeight);

    Panel3 = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("Weapon image:"), Panel3);
    Edit1 = new QLineEdit(Panel3);
    Label1->setBuddy(Edit1);
    auto* imageRow = new QHBoxLayout(Panel3);
    imageRow->addWidget(Label1);
    imageRow->addWidget(Edit1, 1);
    Panel3->hide();

    Editor = new QPlainTextEdit(this);
    QFont font(QString::fromLatin1(kEditorFont));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(kEditorPointSize);
    Editor->setFont(font);
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The found text stays marked while the find dialog has the focus.
    KeepSelectionVisible(*Editor);

    Panel1 = new QWidget(this);
    Button2 = new QPushButton(QStringLiteral("&Find"), Panel1);
    Button3 = new QPushButton(QStringLiteral("&Send"), Panel1);
    Button1 = new QPushButton(QStringLiteral("&Close"), Panel1);
    auto* buttonRow = new QHBoxLayout(Panel1);
    buttonRow->addWidget(Button2);
    buttonRow->addStretch();
    buttonRow->addWidget(Button3);
    buttonRow->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel3);
    layout->addWidget(Editor, 1);
    layout->addWidget(Panel1);

    FindDialog1 = new FindDialog(this);

    connect(Button1, &QPushButton::clicked, this, &TextEditorWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TextEditorWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TextEditorWindow::Button3Click);
    connect(FindDialog1, &FindDialog::Find, this, &TextEditorWindow::FindDialog1Find);
    connect(FindDialog1, &FindDialog::Closed, this, &TextEditorWindow::FindDialog1Close);

    // The window sees every key first, so F3 works wherever the focus is.
    for (QWidget* control : {static_cast<QWidget*>(Editor), static_cast<QWidget*>(Edit1),
                             static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                             static_cast<QWidget*>(Button3)})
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
        Editor->setPlainText(TextFromWire(EditorText(*lines)));
    else
        Editor->clear();

    const bool weapon = mode == EditorMode::WeaponScript;
    if (weapon)
        Edit1->setText(TextFromWire(m_weaponImage));
    Panel3->setVisible(weapon);

    const bool readOnly = IsReadOnlyMode(mode);
    Button3->setText(readOnly ? QStringLiteral("&Save") : QStringLiteral("&Send"));
    Editor->setReadOnly(readOnly);
    // A dump is only read; the editable texts keep their undo.
    Editor->setUndoRedoEnabled(!readOnly);

    show();
    raise();
    activateWindow();
}

void TextEditorWindow::forgetNpc(std::int32_t npcId) {
    if (m_npcId == npcId)
        m_npcId.reset();
}

void TextEditorWindow::ForgetNpcs() {
    m_npcId.reset();
}

void TextEditorWindow::Button1Click() {
    hide();
}

void TextEditorWindow::Button2Click() {
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void TextEditorWindow::Button3Click() {
    if (IsReadOnlyMode(m_mode)) {
        QString selectedFilter = kRtfFilter;
        const QString path =
            m_context.services.GetSaveFileName(this, QStringLiteral("Save text"), QStringLiteral("*.rtf"),
                                               kRtfFilter + ";;" + kTextFilter + ";;" + kAllFilesFilter,
                                               &selectedFilter);
        if (!path.isEmpty() && !SaveToFile(WithChosenExtension(path, selectedFilter)))
            return;
        hide();
        return;
    }
    Send();
}

void TextEditorWindow::Send() {
    UiServices& services = m_context.services;
    const std::optional<std::string> text = TextForSending(services, this, Editor->toPlainText());
    if (!text)
        return;
    std::optional<std::string> image;
    if (m_mode == EditorMode::WeaponScript) {
        image = SingleLineForSending(services, this, Edit1->text());
        if (!image)
            return;
    }
    const EditorContent content{m_mode, *text, m_subjectName, image.value_or(std::string()), m_npcId};
    const EditorSendOutcome outcome = BuildEditorRequest(content);
    if (const auto* refusal = std::get_if<EditorRefusal>(&outcome)) {
        services.ShowMessageBox(this, QStringLiteral("Warning"), TextFromWire(refusal->text), BoxIcon::Warning);
        return;
    }
    if (const auto* request = std::get_if<EditorRequest>(&outcome)) {
        const bool game = request->peer == EditorPeer::Game;
        SendResult result = SendResult::NotConnected;
        if (MainWindow* frame = m_context.remoteFrame)
            result = game ? frame->SendToGame(request->id, request->payload)
                          : frame->SendToNpc(request->id, request->payload);
        // The window stays with the user's edits, to be sent again or saved elsewhere.
        if (!ConfirmSent(services, this, result, game ? TargetServer::Game : TargetServer::Npc,
                         QString::fromLatin1(EditorTextName(m_mode))))
            return;
    }
    if (HidesAfterSend(m_mode))
        hide();
}

bool TextEditorWindow::SaveToFile(const QString& path) {
    // Only the read-only dumps are saved, and their text came from the wire, so every
    // character has its byte.
    const std::string text = TextToWire(Editor->toPlainText()).bytes;
    const std::string contents = QFileInfo(path).suffix().toLower() == QStringLiteral("rtf")
                                     ? RichTextOf(text)
                                     : text;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(contents.data(), static_cast<qint64>(contents.size())) == static_cast<qint64>(contents.size()) &&
        file.commit())
        return true;
    m_context.services.ShowMessageBox(this, QStringLiteral("Error"),
                                      QStringLiteral("Cannot create file \"%1\". %2")
                                          .arg(QDir::toNativeSeparators(path), file.errorString()),
                                      BoxIcon::Error);
    return false;
}

void TextEditorWindow::FindDialog1Find() {
    const QString searchText = FindDialog1->FindText();
    if (searchText.isEmpty())
        return;
    const QTextDocument::FindFlags options = FindDialog1->FindOptions();
    QTextDocument* document = Editor->document();
    QTextCursor found = document->find(searchText, Editor->textCursor().selectionEnd(), options);
    if (found.isNull())
        found = document->find(searchText, 0, options);
    if (found.isNull()) {
        m_context.services.ShowMessageBox(this, QStringLiteral("Information"),
                                          QStringLiteral("Search string ") + searchText +
                                              QStringLiteral(" not found"),
                                          BoxIcon::Information);
        return;
    }
    QTextCursor selection(document);
    selection.setPosition(found.selectionStart());
    selection.setPosition(found.selectionStart() + static_cast<int>(searchText.size()), QTextCursor::KeepAnchor);
    Editor->setTextCursor(selection);
    Editor->ensureCursorVisible();
}

void TextEditorWindow::FindDialog1Close() {
    if (isVisible())
        Editor->setFocus();
}

bool TextEditorWindow::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_F3)
        return false;
    if (FindDialog1->FindText().isEmpty())
        Button2Click();
    else
        FindDialog1Find();
    return true;
}

bool TextEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TextEditorWindow::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}

void TextEditorWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FindDialog1->hide();
}
