/*
 * Shows one text from the server at a time for editing and sends it back, or, in the read-only
 * modes, offers to save it to disk. showText sets the mode, subject and caption, and loadText then
 * fills the Scintilla control and restarts undo, the modified flag and the character count. Both
 * the Send button and the question on closing go through sendText, which builds a request and
 * passes it to the game or the NPC server. Searches run on a QString copy, so positions are
 * converted between characters and Scintilla's bytes. m_loadedText keeps the text the journal
 * records as the state before the next send.
 */
#include "ui/files/TextEditorWindow.h"

#include "core/ActionJournal.h"
#include "core/Clock.h"
#include "core/NpcRoster.h"
#include "core/RtfWriter.h"
#include "core/ScriptKeywords.h"
#include "core/ServerNpc.h"
#include "core/ServerSenders.h"
#include "protocol/EditorRequest.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/ReadableColours.h"
#include "ui/common/UiServices.h"
#include "ui/files/FindDialog.h"
#include "ui/files/GoToLineDialog.h"
#include "ui/files/TextVersionsDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QVBoxLayout>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace {

constexpr int kWidth = 488;
constexpr int kHeight = 384;
// A saved dump is read on other machines, so it names a font every one of them has.
constexpr int kEditorPointSize = 9;
const char* const kEditorFont = "Courier New";

QString RtfFilter() { return QCoreApplication::translate("TextEditorWindow", "RTF file (*.rtf)"); }
QString TextFilter() { return QCoreApplication::translate("TextEditorWindow", "Text file (*.txt)"); }
QString AllFilesFilter() { return QCoreApplication::translate("TextEditorWindow", "All files (*)"); }

// A name typed without an extension gets the one of the chosen file type.
QString WithChosenExtension(const QString& path, const QString& selectedFilter) {
    // Any suffix counts, known or not: "flags.v2" stays as typed, while "flags" becomes
    // "flags.rtf" under the RTF filter.
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    // The choice is recognised by its translated text, so the save dialog must be given the
    // strings of these same filter functions.
    if (selectedFilter == RtfFilter())
        return path + QStringLiteral(".rtf");
    if (selectedFilter == TextFilter())
        return path + QStringLiteral(".txt");
    return path;
}

// Each line carries only its text; the font face and size are set once, in the look for the whole
// document.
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

// The C-like colouring with the script language's own words.
class ScriptLexer final : public QsciLexerCPP {
public:
    explicit ScriptLexer(QObject* parent) : QsciLexerCPP(parent) {}
    // Set 1 holds the lexer's primary keywords, the ones drawn in the Keyword style; null tells
    // Scintilla that a set has no words.
    const char* keywords(int set) const override { return set == 1 ? ScriptKeywordList() : nullptr; }
};

// Decides in showText whether the lexer is attached; texts of the other modes are shown without
// colouring.
bool IsScriptMode(EditorMode mode) {
    return mode == EditorMode::ClassScript || mode == EditorMode::WeaponScript || mode == EditorMode::NpcScript;
}

const QColor kKeywordColour(0x00, 0x33, 0xCC);

// The editor's captions and the names of its texts as EditorCaption (with "%1" for the
// subject) and EditorTextName give them: the English sources of their translations.
constexpr const char* kEditorTexts[] = {
    QT_TRANSLATE_NOOP("EditorMode", "Server. script flags"),
    QT_TRANSLATE_NOOP("EditorMode", "Server options"),
    QT_TRANSLATE_NOOP("EditorMode", "Folder configuration"),
    QT_TRANSLATE_NOOP("EditorMode", "Script from Class %1"),
    QT_TRANSLATE_NOOP("EditorMode", "Script from Weapon %1"),
    QT_TRANSLATE_NOOP("EditorMode", "NPC Attributes"),
    QT_TRANSLATE_NOOP("EditorMode", "Script from NPC %1"),
    QT_TRANSLATE_NOOP("EditorMode", "Flags from NPC %1"),
    QT_TRANSLATE_NOOP("EditorMode", "Level Attributes"),
    QT_TRANSLATE_NOOP("EditorMode", "NPC Level List"),
    QT_TRANSLATE_NOOP("EditorMode", "flag list"),
    QT_TRANSLATE_NOOP("EditorMode", "option list"),
    QT_TRANSLATE_NOOP("EditorMode", "folder configuration"),
    QT_TRANSLATE_NOOP("EditorMode", "level list"),
    QT_TRANSLATE_NOOP("EditorMode", "attribute list"),
    QT_TRANSLATE_NOOP("EditorMode", "script"),
};

// An English text of the editor in the user's language, if it is one of the above.
QString TranslatedEditorText(const std::string& english) {
    // The subject must not be filled in yet, or the comparison fails: "Script from Weapon %1" is
    // found, "Script from Weapon bow" is not. A text outside the table comes back in English.
    for (const char* known : kEditorTexts)
        if (english == known)
            return QCoreApplication::translate("EditorMode", known);
    return QString::fromStdString(english);
}

// Moves each channel from base towards tint by share, where 0 gives base and 1 gives tint. A
// channel going from 255 to 0 with share 0.15 becomes 216.75, cut to 216. The result is opaque,
// whatever alpha the inputs have.
QColor Blended(const QColor& base, const QColor& tint, double share) {
    const auto mix = [share](int from, int to) { return static_cast<int>(from + (to - from) * share); };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
}

// Uses US grouping whatever the user's locale is, so 12345 is shown as "12,345".
QString GroupedNumber(qsizetype number) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qlonglong>(number));
}

} // namespace

TextEditorWindow::TextEditorWindow(GameSender& game, NpcSender& npcServer, UiServices& services,
                                   const NpcRoster& npcs, QWidget* parent)
    : QWidget(parent), m_game(game), m_npcServer(npcServer), m_services(services), m_npcs(npcs),
      m_caption(tr("Serverflag List")) {
    setWindowTitle(m_caption);
    resize(kWidth, kHeight);

    m_imagePanel = new QWidget(this);
    m_imageLabel = new QLabel(tr("Weapon image:"), m_imagePanel);
    m_imageEdit = new QLineEdit(m_imagePanel);
    m_imageLabel->setBuddy(m_imageEdit);
    auto* imageRow = new QHBoxLayout(m_imagePanel);
    imageRow->addWidget(m_imageLabel);
    imageRow->addWidget(m_imageEdit, 1);
    m_imagePanel->hide();

    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_editor = new QsciScintilla(this);
    m_editor->setAccessibleName(tr("Text"));
    m_editor->setAccessibleDescription(tr("Ctrl+Tab leaves the text"));
    // Every text goes in and out as UTF-8 through QString, so no byte is reinterpreted.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    // Sets the line end that Enter inserts; line ends already in a loaded text are not converted
    // by it.
    m_editor->setEolMode(QsciScintilla::EolUnix);
    m_editor->setWrapMode(QsciScintilla::WrapNone);
    m_editor->setFont(font);
    m_editor->setMarginsFont(font);
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    m_editor->setMarginLineNumbers(0, true);
    // Margin 1 is Scintilla's symbol margin, which has a width by default and would leave an empty
    // strip beside the line numbers.
    m_editor->setMarginWidth(1, 0);
    m_editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    m_editor->setCaretLineVisible(true);
    m_editor->setAutoIndent(true);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scriptLexer = new ScriptLexer(m_editor);
    m_scriptLexer->setDefaultFont(font);
    m_scriptLexer->setFont(font);
    QFont keywordFont = font;
    keywordFont.setBold(true);
    // Must follow the setFont call without a style, which sets the font of all styles and would
    // undo the bold.
    m_scriptLexer->setFont(keywordFont, QsciLexerCPP::Keyword);
    // Needs both the editor and the lexer, so it cannot move above the creation of either.
    applyPaletteColours();

    m_buttonPanel = new QWidget(this);
    m_findButton = new QPushButton(tr("&Find"), m_buttonPanel);
    m_sendButton = new QPushButton(tr("&Send"), m_buttonPanel);
    m_closeButton = new QPushButton(tr("&Close"), m_buttonPanel);
    auto* buttonRow = new QHBoxLayout(m_buttonPanel);
    buttonRow->addWidget(m_findButton);
    m_historyButton = new QPushButton(tr("&History…"), m_buttonPanel);
    // Stays hidden until updateHistoryButton finds both a journal and a text kind that the journal
    // keeps.
    m_historyButton->hide();
    buttonRow->addWidget(m_historyButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_sendButton);
    buttonRow->addWidget(m_closeButton);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_positionLabel = new QLabel(m_statusBar);
    m_sizeLabel = new QLabel(m_statusBar);
    m_statusBar->addPermanentWidget(m_positionLabel);
    m_statusBar->addPermanentWidget(m_sizeLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_imagePanel);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_buttonPanel);
    layout->addWidget(m_statusBar);

    m_findDialog = new FindDialog(this);
    m_goToLineDialog = new GoToLineDialog(this);
    m_versionsDialog = new TextVersionsDialog(this);
    connect(m_historyButton, &QPushButton::clicked, this, &TextEditorWindow::onHistoryClicked);
    connect(m_versionsDialog, &TextVersionsDialog::restoreRequested, this, &TextEditorWindow::restoreVersion);
    m_historyButton->installEventFilter(this);

    connect(m_closeButton, &QPushButton::clicked, this, &TextEditorWindow::onCloseClicked);
    connect(m_findButton, &QPushButton::clicked, this, &TextEditorWindow::onFindClicked);
    connect(m_sendButton, &QPushButton::clicked, this, &TextEditorWindow::onSendClicked);
    connect(m_findDialog, &FindDialog::findRequested, this, &TextEditorWindow::findNext);
    connect(m_findDialog, &FindDialog::replaceRequested, this, &TextEditorWindow::replaceNext);
    connect(m_findDialog, &FindDialog::replaceAllRequested, this, &TextEditorWindow::replaceAll);
    connect(m_findDialog, &FindDialog::closed, this, &TextEditorWindow::onFindDialogClosed);
    connect(m_goToLineDialog, &GoToLineDialog::lineChosen, this, &TextEditorWindow::goToLine);
    connect(m_editor, &QsciScintilla::modificationChanged, this, &TextEditorWindow::updateTitle);
    connect(m_editor, &QsciScintilla::cursorPositionChanged, this, &TextEditorWindow::updatePosition);
    // The raw Scintilla notification is used because countChange needs the position, the kind of
    // change and the length, which QsciScintilla's textChanged does not carry.
    connect(m_editor, &QsciScintillaBase::SCN_MODIFIED, this, &TextEditorWindow::countChange);
    connect(m_editor, &QsciScintilla::linesChanged, this, &TextEditorWindow::fitLineNumbers);

    // The window sees every key first, so its keys work wherever the focus is.
    for (QWidget* control : {static_cast<QWidget*>(m_editor), static_cast<QWidget*>(m_imageEdit),
                             static_cast<QWidget*>(m_closeButton), static_cast<QWidget*>(m_findButton),
                             static_cast<QWidget*>(m_sendButton)})
        control->installEventFilter(this);

    // Runs last because it writes to the title, both status labels and the line number margin,
    // which must all exist by then.
    loadText(QString(), false);
}

TextEditorWindow::~TextEditorWindow() = default;

// Sets every colour of the editor and the lexer from the window's palette. It runs at
// construction, on a palette change and after the lexer is taken off, so a colour set anywhere
// else would be lost at the next of these.
void TextEditorWindow::applyPaletteColours() {
    const QPalette& colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    m_editor->setPaper(base);
    m_editor->setColor(text);
    // Scintilla's default style, which setColor leaves black, shows past the ends of the lines.
    m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT, text);
    m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, base);
    m_editor->setCaretForegroundColor(text);
    m_editor->setCaretLineBackgroundColor(Blended(base, colours.color(QPalette::Highlight), 0.15));
    // The active group is named explicitly; otherwise a palette change that arrives while the
    // window is inactive would store the inactive selection colours.
    m_editor->setSelectionBackgroundColor(colours.color(QPalette::Active, QPalette::Highlight));
    m_editor->setSelectionForegroundColor(colours.color(QPalette::Active, QPalette::HighlightedText));
    m_editor->setMarginsBackgroundColor(colours.color(QPalette::Window));
    m_editor->setMarginsForegroundColor(
        ReadableOn(colours.color(QPalette::WindowText), colours.color(QPalette::Window)));
    m_editor->setMatchedBraceBackgroundColor(Blended(base, colours.color(QPalette::Highlight), 0.3));
    m_editor->setMatchedBraceForegroundColor(ReadableOn(QColor(0, 0, 255), base));
    m_editor->setUnmatchedBraceBackgroundColor(base);
    m_editor->setUnmatchedBraceForegroundColor(ReadableOn(QColor(255, 0, 0), base));
    // The lexer's own colours are meant for white paper; black ones become the palette's text.
    m_scriptLexer->setDefaultPaper(base);
    m_scriptLexer->setDefaultColor(text);
    m_scriptLexer->setPaper(base);
    // Style numbers have gaps; a lexer gives an empty description for a number it does not use.
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        if (m_scriptLexer->description(style).isEmpty())
            continue;
        const QColor own =
            style == QsciLexerCPP::Keyword ? kKeywordColour : m_scriptLexer->defaultColor(style);
        m_scriptLexer->setColor(own == QColor(Qt::black) ? text : ReadableOn(own, base), style);
    }
}

void TextEditorWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyPaletteColours();
}

// Turns the window to another text and brings it to the front. A null lines gives an empty text,
// and a null npc means that the text is sent without an NPC id.
void TextEditorWindow::showText(EditorMode mode, const std::vector<std::string>* lines, const ServerNpc* npc,
                         std::string_view weaponImage, std::string_view subjectName) {
    m_mode = mode;
    m_subjectName = subjectName;
    m_weaponImage = weaponImage;
    // The id is kept, not the pointer, because the NPC may leave while the window is open;
    // sendText looks it up again.
    m_npcId = npc != nullptr ? std::optional<std::int32_t>(npc->NpcId) : std::nullopt;
    // "%1" is passed as the subject to get the untouched pattern, which can be translated before
    // the real name goes in. For a weapon "bow", "Script from Weapon %1" is translated first and
    // then filled. The caption has to be ready before loadText, whose updateTitle shows it.
    m_caption = TranslatedEditorText(EditorCaption(mode, "%1"));
    if (m_caption.contains(QLatin1String("%1")))
        m_caption = m_caption.arg(TextFromWire(m_subjectName));

    if (IsScriptMode(mode)) {
        m_editor->setLexer(m_scriptLexer);
    } else {
        m_editor->setLexer(nullptr);
        m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // Without a lexer the editor's own default style is back, in Scintilla's colours.
        applyPaletteColours();
    }
    const bool readOnly = IsReadOnlyMode(mode);
    loadText(lines != nullptr ? TextFromWire(EditorText(*lines)) : QString(), readOnly);
    updateHistoryButton();

    const bool weapon = mode == EditorMode::WeaponScript;
    // Other modes leave the old text in the hidden field; that does no harm because the field is
    // read only in weapon script mode.
    if (weapon)
        m_imageEdit->setText(TextFromWire(m_weaponImage));
    m_imagePanel->setVisible(weapon);
    // One button serves both purposes; onSendClicked makes the same distinction by mode.
    m_sendButton->setText(readOnly ? tr("&Save") : tr("&Send"));
    m_statusBar->clearMessage();

    show();
    raise();
    activateWindow();
}

// Replaces the whole document and makes it the new starting point for undo, the modified flag and
// the journal. The order matters: write access first, then the text, then the resets, and the
// final read-only state last.
void TextEditorWindow::loadText(const QString& text, bool readOnly) {
    // Scintilla ignores changes to a read-only document, so a dump shown before would otherwise
    // block the new text.
    m_editor->setReadOnly(false);
    const QByteArray utf8 = text.toUtf8();
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // By length, so a NUL from the server does not end the text.
    m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                            utf8.constData());
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    // A dump is only read; the editable texts keep their undo, from this text on.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(!readOnly));
    // Without this, Ctrl+Z could undo the loading itself and bring back the text of another
    // subject.
    m_editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_editor->setModified(false);
    m_editor->setReadOnly(readOnly);
    m_loadedText = text;
    // Called directly because modificationChanged stays silent when the flag does not change,
    // although the caption may be new.
    updateTitle();
    updatePosition();
    // Counted once here; each change afterwards only adds or takes away its own characters.
    const auto length = static_cast<long>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // This assignment also overrides whatever countChange added or subtracted while the old text
    // was cleared and the new one appended.
    m_characters = static_cast<qsizetype>(m_editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, length));
    updateSize();
    fitLineNumbers();
}

// Makes the margin as wide as a row of nines one digit longer than the line count: 250 lines have
// three digits, so the width is that of "9999". It runs again on each change of the number of
// lines.
void TextEditorWindow::fitLineNumbers() {
    m_editor->setMarginWidth(0, QString(QString::number(m_editor->lines()).size() + 1, u'9'));
}

QString TextEditorWindow::text() const {
    const auto length = static_cast<qsizetype>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // The pointer goes straight into the document's buffer and holds only until the next change;
    // fromUtf8 copies the bytes at once. Passing the length keeps a NUL from cutting the text
    // short.
    const auto* bytes =
        reinterpret_cast<const char*>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(bytes, length);
}

// A read-only text never counts as edited, so closing a dump asks nothing and its title gets no
// star.
bool TextEditorWindow::hasUnsentEdits() const {
    return !m_editor->isReadOnly() && m_editor->isModified();
}

// Counts the characters in front of a byte position. In "né!" the "!" stands at byte 3, because
// "é" takes two bytes, and this returns 2.
qsizetype TextEditorWindow::characterAt(qsizetype bytePosition) const {
    return static_cast<qsizetype>(
        m_editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, static_cast<long>(bytePosition)));
}

// The way back from characterAt: character 2 of "né!" gives byte 3. Scintilla answers 0 for a
// position past the end, so pass only positions that belong to the current text.
qsizetype TextEditorWindow::byteAt(qsizetype characterPosition) const {
    return static_cast<qsizetype>(m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0UL,
                                                          static_cast<long>(characterPosition)));
}

qsizetype TextEditorWindow::selectionStart() const {
    return characterAt(static_cast<qsizetype>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)));
}

// The anchor goes to from and the caret to to, both given in characters, not bytes.
void TextEditorWindow::select(qsizetype from, qsizetype to) {
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(byteAt(from)),
                            static_cast<long>(byteAt(to)));
    // The editor tells of the caret only when it next paints.
    updatePosition();
}

// The star follows Scintilla's save point, so undoing back to the text last loaded or sent removes
// it again.
void TextEditorWindow::updateTitle() {
    setWindowTitle(hasUnsentEdits() ? m_caption + u'*' : m_caption);
}

void TextEditorWindow::updatePosition() {
    const auto position = static_cast<long>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const auto line =
        static_cast<unsigned long>(m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    const auto lineStart =
        static_cast<unsigned long>(m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    // The column is counted in characters from the start of the line, so after a leading "é" the
    // label says column 2, not 3. A tab counts as one.
    const long column = m_editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, position);
    m_positionLabel->setText(QStringLiteral("%1:%2").arg(line + 1).arg(column + 1));
}

// A count of the whole text on every keystroke would cost as much as the keystroke
// itself in a long script.
void TextEditorWindow::countChange(int position, int modification, const char* text, int length) {
    if ((modification & QsciScintillaBase::SC_MOD_INSERTTEXT) != 0 && text != nullptr) {
        // UTF-8 inside the editor: every byte but a continuation byte starts a character.
        m_characters += std::count_if(text, text + length, [](char byte) {
            // For "é", the bytes C3 A9, the first gives C0 and counts, the second gives 80 and
            // does not, which adds one character.
            return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        });
    } else if ((modification & QsciScintillaBase::SC_MOD_BEFOREDELETE) != 0) {
        // Taken before the deletion, while the range is still in the document and its characters
        // can be counted.
        m_characters -= static_cast<qsizetype>(m_editor->SendScintilla(
            QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(position),
            static_cast<long>(position + length)));
    } else {
        // Further notifications, such as the one that follows the same deletion once it is done,
        // must not change the count, or characters would be subtracted twice.
        return;
    }
    updateSize();
}

void TextEditorWindow::updateSize() {
    // Sent, every character is one Windows-1252 byte.
    m_sizeLabel->setText(tr("%1 bytes").arg(GroupedNumber(m_characters)));
}

// Only the link to the NPC goes; the text stays in the window, and a later sendText passes no id.
void TextEditorWindow::forgetNpc(std::int32_t npcId) {
    if (m_npcId == npcId)
        m_npcId.reset();
}

void TextEditorWindow::forgetAllNpcs() {
    m_npcId.reset();
}

void TextEditorWindow::onCloseClicked() {
    if (mayClose())
        hide();
}

// Tells whether the window may go away, asking the user only when there are unsent edits. Choosing
// to send allows it only if sendText succeeds, so a refused or failed send leaves the window open
// with the edits.
bool TextEditorWindow::mayClose() {
    if (!hasUnsentEdits())
        return true;
    switch (m_services.AskSendDiscardCancel(this, tr("Unsent changes"),
                                            tr("The changes to \"%1\" have not been sent.").arg(m_caption))) {
    case UnsentEditsAnswer::Send:
        return sendText();
    case UnsentEditsAnswer::Discard:
        return true;
    case UnsentEditsAnswer::Cancel:
        return false;
    }
    // Reached only with a value outside the enum; the window then stays open.
    return false;
}

// Closing by the title bar asks the same question as the Close button; ignoring the event keeps
// the window open.
void TextEditorWindow::closeEvent(QCloseEvent* event) {
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

void TextEditorWindow::onFindClicked() {
    m_findDialog->showFor(false);
}

void TextEditorWindow::onReplaceClicked() {
    // Nothing in a dump can be replaced.
    m_findDialog->showFor(!m_editor->isReadOnly());
}

void TextEditorWindow::onGoToLineClicked() {
    // Scintilla counts lines from 0 and the dialog from 1, hence the added 1.
    m_goToLineDialog->ask(m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                  m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)) +
                              1,
                          m_editor->lines());
}

void TextEditorWindow::goToLine(int line) {
    const int index = std::clamp(line, 1, m_editor->lines()) - 1;
    m_editor->setCursorPosition(index, 0);
    m_editor->ensureLineVisible(index);
    m_editor->setFocus();
    updatePosition();
}

// In a read-only mode this saves instead of sending. A failed save keeps the window open for
// another try; a finished or cancelled one hides it.
void TextEditorWindow::onSendClicked() {
    if (IsReadOnlyMode(m_mode)) {
        QString selectedFilter = RtfFilter();
        const QString path =
            m_services.GetSaveFileName(this, tr("Save text"), QDir::home().filePath(QStringLiteral("*.rtf")),
                                               RtfFilter() + ";;" + TextFilter() + ";;" + AllFilesFilter(),
                                               &selectedFilter);
        // The dialog reports a cancel as an empty path, which skips the saving.
        if (!path.isEmpty() && !saveToFile(WithChosenExtension(path, selectedFilter)))
            return;
        hide();
        return;
    }
    sendText();
}

// Returns true only when the request has gone out; each earlier return leaves the text, the
// modified flag and m_loadedText untouched, so the user can try again. mayClose relies on this
// result.
bool TextEditorWindow::sendText() {
    UiServices& services = m_services;
    const std::optional<std::string> text = TextForSending(services, this, this->text());
    if (!text)
        return false;
    std::optional<std::string> image;
    // The image field belongs to weapon scripts alone; for other modes the request is built with
    // an empty image.
    if (m_mode == EditorMode::WeaponScript) {
        image = SingleLineForSending(services, this, m_imageEdit->text());
        if (!image)
            return false;
    }
    // An NPC that has left the session since its text came has nothing to receive it.
    if (m_npcId && m_npcs.FindNpcById(*m_npcId) == nullptr)
        m_npcId.reset();
    const EditorContent content{m_mode, *text, m_subjectName, image.value_or(std::string()), m_npcId};
    const EditorSendOutcome outcome = BuildEditorRequest(content);
    // The outcome holds either a refusal, whose text is shown to the user, or a request; anything
    // else counts as not sent.
    if (const auto* refusal = std::get_if<EditorRefusal>(&outcome)) {
        services.ShowMessageBox(this, tr("Warning"), TextFromWire(refusal->text), BoxIcon::Warning);
        return false;
    }
    const auto* request = std::get_if<EditorRequest>(&outcome);
    if (request == nullptr)
        return false;
    // The request itself names its server, and the same choice tells ConfirmSent which one to
    // report on.
    const bool game = request->peer == EditorPeer::Game;
    const SendResult result = game ? m_game.SendToGame(request->id, request->payload)
                                   : m_npcServer.SendToNpc(request->id, request->payload);
    // The window stays with the user's edits, to be sent again or saved elsewhere.
    if (!ConfirmSent(services, this, result, game ? TargetServer::Game : TargetServer::Npc,
                     TranslatedEditorText(EditorTextName(m_mode))))
        return false;
    // Must come after the confirmation, since it makes the sent text the journal's next starting
    // point. Clearing the modified flag then takes the star off the title.
    recordSent(this->text());
    m_editor->setModified(false);
    const QDateTime sentAt = QDateTime::fromMSecsSinceEpoch(services.clock().UtcMillisecondsNow()).toLocalTime();
    // The size is that of the converted text that was sent, not of the QString in the editor.
    m_statusBar->showMessage(tr("Sent %1 bytes at %2")
                                 .arg(GroupedNumber(static_cast<qsizetype>(text->size())),
                                      sentAt.toString(QStringLiteral("HH:mm"))));
    if (HidesAfterSend(m_mode))
        hide();
    return true;
}

bool TextEditorWindow::saveToFile(const QString& path) {
    // Only the read-only dumps are saved, and their text came from the wire, so every
    // character has its byte.
    const std::string text = TextToWire(this->text()).bytes;
    // The final file name decides the format, not the filter picked in the dialog: "list.RTF" gets
    // rich text even under the text filter.
    const std::string contents = QFileInfo(path).suffix().toLower() == QStringLiteral("rtf")
                                     ? RichTextOf(text)
                                     : text;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    // A short write counts as a failure too; returning without commit discards the temporary file.
    if (file.open(QIODevice::WriteOnly) &&
        file.write(contents.data(), static_cast<qint64>(contents.size())) == static_cast<qint64>(contents.size()) &&
        file.commit())
        return true;
    m_services.ShowMessageBox(this, tr("Error"),
                                      tr("Cannot create file \"%1\". %2")
                                          .arg(QDir::toNativeSeparators(path), file.errorString()),
                                      BoxIcon::Error);
    return false;
}

void TextEditorWindow::findNext() {
    find(SearchDirection::Forward);
}

void TextEditorWindow::findPrevious() {
    find(SearchDirection::Backward);
}

// Looks for the next hit and selects it. Going forward starts at the end of the selection and
// going backward at its start, so the hit already selected is not found again: in "ab ab" with the
// first "ab" selected, the forward search starts at 2 and finds 3.
void TextEditorWindow::find(SearchDirection direction) {
    const TextSearch search = m_findDialog->search();
    if (search.text.isEmpty())
        return;
    const QString whole = text();
    const auto end = static_cast<qsizetype>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    const qsizetype from = direction == SearchDirection::Forward ? characterAt(end) : selectionStart();
    const qsizetype found = FindWrapping(whole, search, from, direction);
    if (found < 0) {
        reportNotFound(search.text);
        return;
    }
    // A hit is as long as the search text, so its end follows from its start.
    select(found, found + search.text.size());
    m_editor->ensureCursorVisible();
}

// After the message, the dialog comes back in the form it had: the replace row returns only if it
// was visible.
void TextEditorWindow::reportNotFound(const QString& searchText) {
    m_services.ShowMessageBox(this, tr("Information"), tr("Search string %1 not found").arg(searchText),
                              BoxIcon::Information);
    // The next word typed corrects the search, never the text under the last hit.
    m_findDialog->showFor(m_findDialog->isVisible() && m_findDialog->replaceEdit()->isVisible());
}

void TextEditorWindow::replaceNext() {
    // The dialog's buttons know nothing of the read-only state, so the check is made here.
    if (m_editor->isReadOnly())
        return;
    const TextSearch search = m_findDialog->search();
    const qsizetype start = selectionStart();
    const auto end = static_cast<qsizetype>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    // Replaces only when the selection is itself a hit, judged by its start and length; with
    // nothing fitting selected, the first click merely finds one. The caret ends up behind the
    // inserted text, so the following search does not look inside it: replacing "a" by "aa" moves
    // on instead of growing the same spot.
    if (MatchesAt(text(), search, start, characterAt(end) - start))
        m_editor->replaceSelectedText(m_findDialog->replacementText());
    findNext();
}

void TextEditorWindow::replaceAll() {
    if (m_editor->isReadOnly())
        return;
    const TextSearch search = m_findDialog->search();
    if (search.text.isEmpty())
        return;
    const ReplaceAllResult result = ReplaceAll(text(), search, m_findDialog->replacementText());
    // Without a hit the document is left alone, so no empty undo step appears and the text does
    // not become modified.
    if (result.count == 0) {
        reportNotFound(search.text);
        return;
    }
    const QByteArray utf8 = result.text.toUtf8();
    // One step for undo.
    m_editor->SendScintilla(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()),
                            utf8.constData());
    m_statusBar->showMessage(tr("Replaced %1 of \"%2\"").arg(GroupedNumber(result.count), search.text));
}

// The dialog is also hidden by this window's own hideEvent; the window is no longer visible then
// and must not pull the focus to itself.
void TextEditorWindow::onFindDialogClosed() {
    if (isVisible())
        m_editor->setFocus();
}

// Handles the window's shortcuts and returns true when the key was used. Both the event filter and
// keyPressEvent call it, so a key it declines may pass through twice and must have no effect on
// the way.
bool TextEditorWindow::takeWindowKey(QKeyEvent* event) {
    // Qt marks keys of the number pad with an extra modifier, which would make the exact
    // comparisons below fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_F3 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        // With nothing to search for yet, F3 opens the dialog instead, whichever direction was
        // asked for.
        if (m_findDialog->findText().isEmpty())
            onFindClicked();
        else
            find(modifiers == Qt::ShiftModifier ? SearchDirection::Backward : SearchDirection::Forward);
        return true;
    }
    if (modifiers == Qt::ControlModifier && key == Qt::Key_F)
        onFindClicked();
    else if (modifiers == Qt::ControlModifier && key == Qt::Key_H)
        onReplaceClicked();
    else if (modifiers == Qt::ControlModifier && key == Qt::Key_G)
        onGoToLineClicked();
    // Esc does what Close does: the text stays for the next show.
    else if (modifiers == Qt::NoModifier && key == Qt::Key_Escape)
        onCloseClicked();
    else
        return false;
    return true;
}

// Returning true keeps the key from the control, so Ctrl+F or Esc never reaches the editor's own
// key handling.
bool TextEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && takeWindowKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TextEditorWindow::keyPressEvent(QKeyEvent* event) {
    if (!takeWindowKey(event))
        QWidget::keyPressEvent(event);
}

// The two dialogs are windows of their own, so they are hidden along with the window they act on.
void TextEditorWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_findDialog->hide();
    m_goToLineDialog->hide();
}

// A null journal is allowed: the history button then disappears and sends are not recorded.
void TextEditorWindow::setJournal(ActionJournal* journal) {
    m_journal = journal;
    updateHistoryButton();
}

void TextEditorWindow::updateHistoryButton() {
    m_historyButton->setVisible(m_journal != nullptr && JournalKindOfEditorText(m_mode).has_value());
}

// Records one step from m_loadedText to the sent text, then makes the sent text the next starting
// point. After loading A and sending B and then C, the journal holds A to B and B to C.
void TextEditorWindow::recordSent(const QString& sent) {
    const std::optional<JournalKind> kind = JournalKindOfEditorText(m_mode);
    if (m_journal == nullptr || !kind)
        return;
    JournalAction action;
    action.kind = *kind;
    // Kind and target together identify the text; onHistoryClicked and takeRevertedText convert
    // the subject name the same way, and a difference here would make them miss these entries.
    action.target = TextFromWire(m_subjectName);
    action.summary = m_mode == EditorMode::WeaponScript
                         ? tr("%1 sent, image %2").arg(m_caption, m_imageEdit->text().trimmed())
                         : tr("%1 sent").arg(m_caption);
    action.before = m_loadedText;
    action.after = sent;
    m_journal->record(action);
    m_loadedText = sent;
}

// Reacts only if the window is visible and shows the very text that was reverted. The editor's
// content stays as it is; only m_loadedText moves on, so the next send is recorded against what
// the revert put on the server.
void TextEditorWindow::takeRevertedText(JournalKind kind, const QString& target, const QString& text) {
    if (!isVisible() || JournalKindOfEditorText(m_mode) != kind || TextFromWire(m_subjectName) != target)
        return;
    m_loadedText = text;
    m_statusBar->showMessage(tr("A revert changed this text on the server; Send would replace it."));
}

void TextEditorWindow::onHistoryClicked() {
    const std::optional<JournalKind> kind = JournalKindOfEditorText(m_mode);
    if (m_journal == nullptr || !kind)
        return;
    m_versionsDialog->setWindowTitle(tr("History of %1").arg(m_caption));
    // Passes the text as it stands in the editor, unsent edits included.
    m_versionsDialog->showVersions(m_journal->versions(*kind, TextFromWire(m_subjectName)), text());
}

// Puts an older version into the editor as an ordinary edit, so the title gets its star and
// closing asks about it. m_loadedText stays, because nothing has been sent yet.
void TextEditorWindow::restoreVersion(const QString& restored) {
    if (m_editor->isReadOnly())
        return;
    const QByteArray utf8 = restored.toUtf8();
    // One step the user can undo; by length, so a NUL stays in the text.
    m_editor->SendScintilla(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()),
                            utf8.constData());
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    m_statusBar->showMessage(tr("A version was put back into the editor; it goes to the server with Send."));
}
