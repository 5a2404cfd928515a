#pragma once

// Pictures of a scripted run, for the demo without a display: the login dialog as
// it opens, the server list once its rows are in, the main window once the session
// has log lines, and the player list once it has players; then the run ends.
// Started when ADMORA_SHOTS_DIR names a folder; the run is expected to pick its
// server by itself (--connect).

#include <QObject>
#include <QString>
#include <QTimer>

struct AppContext;
class QWidget;

inline constexpr const char* kShotsFolderVariable = "ADMORA_SHOTS_DIR";

class DemoShots final : public QObject {
    Q_OBJECT

public:
    // After the windows exist and the login dialog is shown.
    DemoShots(AppContext& context, const QString& folder, QObject* parent = nullptr);

    static constexpr int kLogLinesWanted = 2;
    static constexpr int kPlayerRowsWanted = 3;
    static constexpr int kGiveUpMilliseconds = 30000;

private:
    enum class Stage { ServerList, MainWindow, PlayerList, Done };

    void Check();
    void WatchServerList();
    bool Save(QWidget* window, const char* name);
    void Finish(int exitCode);

    AppContext& m_context;
    QString m_folder;
    Stage m_stage = Stage::ServerList;
    QTimer m_poll;
    int m_waitedMilliseconds = 0;
    bool m_failed = false;
};

// Starts the shots when the environment asks for them; nothing otherwise.
void StartDemoShotsIfAsked(AppContext& context);
