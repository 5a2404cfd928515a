#pragma once

// The one text editor window for every text the servers hand out for editing or
// reading: server flags, options and folder configuration, class, weapon and NPC
// scripts, NPC flags, the level list and two attribute dumps. Whichever text
// arrives last takes it over; Send builds the matching message for that text.

#include "core/JournalEntry.h"
#include "core/TextSearch.h"
#include "protocol/EditorMode.h"

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ServerNpc;
class ActionJournal;
class FindDialog;
class GameSender;
class GoToLineDialog;
class NpcRoster;
class NpcSender;
class QCloseEvent;
class QEvent;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciLexerCPP;
class QsciScintilla;
class QStatusBar;
class TextVersionsDialog;
class UiServices;

class TextEditorWindow final : public QWidget {
    Q_OBJECT

public:
    // npcs: the session's NPCs, to check that the NPC of a script is still there.
    TextEditorWindow(GameSender& game, NpcSender& npcServer, UiServices& services, const NpcRoster& npcs,
                     QWidget* parent = nullptr);
    ~TextEditorWindow() override;

    // lines null: an empty text. npc: the NPC of a script or its flags, or null; only
    // its number is kept, as the NPC may be freed while its text is shown.
    void showText(EditorMode mode, const std::vector<std::string>* lines, const ServerNpc* npc,
                  std::string_view weaponImage, std::string_view subjectName);

    // The NPC of the shown script or flags has gone: Send sends nothing rather than
    // reach a later NPC that got its number.
    void forgetNpc(std::int32_t npcId);
    // The NPC session ended; the next one numbers its NPCs anew.
    void forgetAllNpcs();

    // The journal that keeps every text sent and gives its versions back; none, no history.
    void setJournal(ActionJournal* journal);
    // "History…": the versions of the text shown.
    void onHistoryClicked();
    // A revert put text on the server: when it is the text shown, it is what the next
    // send replaces, and the edits here stay as they are.
    void takeRevertedText(JournalKind kind, const QString& target, const QString& text);

    // Asks first when the text holds edits the server has not had.
    void onCloseClicked();
    void onFindClicked();
    void onReplaceClicked();
    void onGoToLineClicked();
    // Send, or Save in the read-only modes.
    void onSendClicked();
    void findNext();
    void findPrevious();
    // Replaces the selection when it is a match, then finds the next one.
    void replaceNext();
    void replaceAll();
    // 1-based; beyond the last line goes to the last line.
    void goToLine(int line);

    EditorMode mode() const { return m_mode; }
    const std::string& subjectName() const { return m_subjectName; }
    std::optional<std::int32_t> npcId() const { return m_npcId; }
    bool hasUnsentEdits() const;
    // The whole text, every character as it is (also a NUL).
    QString text() const;
    // In characters, as the text's QString counts them.
    qsizetype selectionStart() const;
    void select(qsizetype from, qsizetype to);

    QsciScintilla* textEdit() const { return m_editor; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* findButton() const { return m_findButton; }
    QPushButton* sendButton() const { return m_sendButton; }
    QPushButton* historyButton() const { return m_historyButton; }
    TextVersionsDialog* versionsDialog() const { return m_versionsDialog; }
    QWidget* imagePanel() const { return m_imagePanel; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QLineEdit* imageEdit() const { return m_imageEdit; }
    FindDialog* findDialog() const { return m_findDialog; }
    GoToLineDialog* goToLineDialog() const { return m_goToLineDialog; }
    QStatusBar* statusBar() const { return m_statusBar; }
    QLabel* positionLabel() const { return m_positionLabel; }
    QLabel* sizeLabel() const { return m_sizeLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text, the margins, the selection and every lexer style in the palette's colours,
    // or in their own where they read on its base.
    void applyPaletteColours();
    // True when the message went out.
    bool sendText();
    // False when the file could not be written; the user has been told.
    bool saveToFile(const QString& path);
    // False when the user keeps the window open.
    bool mayClose();
    void loadText(const QString& text, bool readOnly);
    void find(SearchDirection direction);
    // The box, then the focus in the find dialog's search text, shown if it was not.
    void reportNotFound(const QString& searchText);
    void onFindDialogClosed();
    void updateTitle();
    void updatePosition();
    void updateSize();
    // The editor's notification of a change, with its first four values.
    void countChange(int position, int modification, const char* text, int length);
    void fitLineNumbers();
    qsizetype characterAt(qsizetype bytePosition) const;
    qsizetype byteAt(qsizetype characterPosition) const;
    // F3, Shift+F3, Ctrl+F, Ctrl+H, Ctrl+G and Escape, wherever the focus is in the window.
    bool takeWindowKey(QKeyEvent* event);
    void recordSent(const QString& sent);
    void updateHistoryButton();
    void restoreVersion(const QString& text);

    GameSender& m_game;
    NpcSender& m_npcServer;
    UiServices& m_services;
    const NpcRoster& m_npcs;
    EditorMode m_mode = EditorMode::ServerFlags;
    std::string m_subjectName;
    std::string m_weaponImage;
    std::optional<std::int32_t> m_npcId;
    QString m_caption;
    QWidget* m_buttonPanel;
    QPushButton* m_findButton;
    QPushButton* m_sendButton;
    QPushButton* m_closeButton;
    QWidget* m_imagePanel;
    QLabel* m_imageLabel;
    QLineEdit* m_imageEdit;
    QsciScintilla* m_editor;
    QsciLexerCPP* m_scriptLexer;
    QStatusBar* m_statusBar;
    QLabel* m_positionLabel;
    QLabel* m_sizeLabel;
    // The text's length in characters, kept up to date change by change.
    qsizetype m_characters = 0;
    FindDialog* m_findDialog;
    GoToLineDialog* m_goToLineDialog;
    ActionJournal* m_journal = nullptr;
    // What the server last had of the shown text: the "before" of the next send.
    QString m_loadedText;
    QPushButton* m_historyButton;
    TextVersionsDialog* m_versionsDialog;
};
