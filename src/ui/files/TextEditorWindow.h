#pragma once

// The one text editor window for every text the servers hand out for editing or
// reading: server flags, options and folder configuration, class, weapon and NPC
// scripts, NPC flags, the level list and two attribute dumps. Whichever text
// arrives last takes it over; Send builds the matching message for that text.

#include "protocol/EditorMode.h"

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AppContext;
struct ServerNpc;
class QEvent;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class FindDialog;

class TextEditorWindow final : public QWidget {
    Q_OBJECT

public:
    explicit TextEditorWindow(AppContext& context, QWidget* parent = nullptr);
    ~TextEditorWindow() override;

    // lines null: an empty text. npc: the NPC of a script or its flags, or null; only
    // its number is kept, as the NPC may be freed while its text is shown.
    void showText(EditorMode mode, const std::vector<std::string>* lines, const ServerNpc* npc,
                  std::string_view weaponImage, std::string_view subjectName);

    // The NPC of the shown script or flags has gone: Send sends nothing rather than
    // reach a later NPC that got its number.
    void forgetNpc(std::int32_t npcId);
    // The NPC session ended; the next one numbers its NPCs anew.
    void ForgetNpcs();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FindDialog1Find();
    void FindDialog1Close();
    // F3, wherever the focus is in the window; true when the key was taken.
    bool FormKeyDown(QKeyEvent* event);

    EditorMode mode() const { return m_mode; }
    const std::string& subjectName() const { return m_subjectName; }
    std::optional<std::int32_t> npcId() const { return m_npcId; }

    QWidget* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QWidget* Panel3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPlainTextEdit* Editor;
    FindDialog* FindDialog1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Send();
    // False when the file could not be written; the user has been told.
    bool SaveToFile(const QString& path);

    AppContext& m_context;
    EditorMode m_mode = EditorMode::ServerFlags;
    std::string m_subjectName;
    std::string m_weaponImage;
    std::optional<std::int32_t> m_npcId;
};
