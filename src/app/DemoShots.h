#pragma once

// Pictures of a scripted run, for the demo without a display: the login dialog as
// it opens, the server list once its rows are in, then, one stage after the other,
// every window as a staff member reaches it through the main window's buttons and
// menus, each once its content has arrived; then the run ends.
// Started when ADMORA_SHOTS_DIR names a folder; the run is expected to pick its
// server by itself (--connect).

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <string>

struct ProgramParts;
class QWidget;

// What the stages of a run share: the windows, the account of the player whose
// message was opened, for its history, and a picture taken at the moment it shows
// (a transfer midway), saved in place of the window as it is later.
struct DemoRun final {
    ProgramParts& context;
    std::string messageSender;
    QPixmap heldPicture;
    // The server list was asked again, for the second server.
    bool secondServerAsked = false;
    bool secondMessageAsked = false;
};

inline constexpr const char* kShotsFolderVariable = "ADMORA_SHOTS_DIR";
// A second look at the start of the run: "dark" under a dark desktop palette, or a
// language's name ("de") for a run in that language. Its pictures carry it in front of
// their names and end with the main window.
inline constexpr const char* kShotsVariantVariable = "ADMORA_SHOTS_VARIANT";

class DemoShots final : public QObject {
    Q_OBJECT

public:
    // After the windows exist and the login dialog is shown.
    DemoShots(ProgramParts& context, const QString& folder, QObject* parent = nullptr);

    static constexpr int kLogLinesWanted = 2;
    static constexpr int kPlayerRowsWanted = 3;
    static constexpr int kToallLinesWanted = 3;
    // For the whole run: the bots' toall lines and private messages come at random.
    static constexpr int kGiveUpMilliseconds = 60000;

private:
    void Check();
    void WatchServerList();
    // Counts the pictures saved; the run succeeds only with all of them.
    void Save(QWidget* window, const QString& name);
    void SavePicture(const QPixmap& picture, const QString& name);
    void Finish(int exitCode);

    QString m_folder;
    QString m_variant;
    // All the stages, or the main window's alone in a variant.
    std::size_t m_stageCount;
    DemoRun m_run;
    bool m_serverListTaken = false;
    // The stage under way, its window opened or not yet, and seen ready once: the
    // picture waits one more poll so that the views have laid out their rows.
    std::size_t m_stage = 0;
    bool m_opened = false;
    bool m_readySeen = false;
    int m_saved = 0;
    QTimer m_poll;
    int m_waitedMilliseconds = 0;
};

// Starts the shots when the environment asks for them; nothing otherwise.
void StartDemoShotsIfAsked(ProgramParts& context);
