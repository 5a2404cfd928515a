/*
 * Takes four pictures of a running session in a fixed order and then ends the application with an
 * exit code. The stage says which picture is due: a signal from the server list's model moves it
 * on from the first stage, and a repeating timer checks the conditions of the later ones. A
 * picture that fails is remembered while the run goes on, and turns the exit code into 1.
 */
#include "session/DemoShots.h"

#include "app/AppContext.h"
#include "app/UStartFrame.h"
#include "app/UiServices.h"
#include "players/UPlayerStats.h"
#include "protocol/UServerList.h"
#include "session/PaintButton.h"
#include "session/UAdmora.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdio>

namespace {

constexpr int kPollMilliseconds = 200;

} // namespace

// The login dialog must already be showing, since its picture is taken right here, before any
// event is processed.
DemoShots::DemoShots(AppContext& context, const QString& folder, QObject* parent)
    : QObject(parent), m_context(context), m_folder(folder) {
    QDir().mkpath(m_folder);
    if (!Save(m_context.startFrame, "1-login-dialog.png"))
        m_failed = true;
    WatchServerList();
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &DemoShots::Check);
    m_poll.start();
}

void DemoShots::WatchServerList() {
    TServerList* list = m_context.serverList;
    if (list == nullptr)
        return;
    // The picked server is connected right after the rows come in; the picture is
    // taken in between, once the whole list is filled and sorted.
    connect(
        list->ListView1->model(), &QAbstractItemModel::rowsInserted, this,
        [this] {
            if (m_stage != Stage::ServerList)
                return;
            // Moved on at the first row, so the signals for further rows return above and only one
            // picture is scheduled.
            m_stage = Stage::MainWindow;
            // A zero timer fires once control is back in the event loop, after the code that is
            // inserting the rows has returned.
            QTimer::singleShot(0, this, [this] {
                if (!Save(m_context.serverList, "2-server-list.png"))
                    m_failed = true;
            });
        },
        Qt::DirectConnection);
}

void DemoShots::Check() {
    m_waitedMilliseconds += kPollMilliseconds;
    TRemoteFrame* frame = m_context.remoteFrame;
    if (m_stage == Stage::MainWindow && frame != nullptr && frame->isVisible() &&
        frame->HasGameConnection() && frame->HasNpcConnection() && !frame->Label4->text().isEmpty() &&
        frame->LogView->document()->blockCount() >= kLogLinesWanted) {
        if (!Save(frame, "3-main-window.png"))
            m_failed = true;
        // Set before the click, so any Check that runs from then on already waits for the player
        // list.
        m_stage = Stage::PlayerList;
        // As a staff member would open it: through the main window's button.
        emit frame->Button1->clicked();
        return;
    }
    TPlayerStats* playerList = m_context.playerStats;
    if (m_stage == Stage::PlayerList && playerList != nullptr && playerList->isVisible() &&
        playerList->ListView1->model()->rowCount() >= kPlayerRowsWanted) {
        m_stage = Stage::Done;
        // Save stands first in the condition, so the last picture is taken even when an earlier
        // one failed.
        Finish(Save(playerList, "4-player-list.png") && !m_failed ? 0 : 1);
        return;
    }
    // Counted in timer ticks: 30000 / 200 makes 150 calls of Check.
    if (m_waitedMilliseconds >= kGiveUpMilliseconds) {
        std::fputs("admora: the scripted run did not reach its last picture in time\n", stderr);
        if (frame != nullptr && m_stage == Stage::MainWindow)
            Save(frame, "3-main-window.png");
        Finish(1);
    }
}

bool DemoShots::Save(QWidget* window, const char* name) {
    if (window == nullptr)
        return false;
    const QString path = QDir(m_folder).filePath(QString::fromLatin1(name));
    const bool saved = window->grab().save(path, "PNG");
    std::fprintf(stderr, "admora: %s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

void DemoShots::Finish(int exitCode) {
    m_poll.stop();
    m_context.services.ExitApplication(exitCode);
}

// The main window becomes the QObject parent and deletes the object with itself.
void StartDemoShotsIfAsked(AppContext& context) {
    const QString folder = qEnvironmentVariable(kShotsFolderVariable);
    if (!folder.isEmpty())
        new DemoShots(context, folder, context.remoteFrame);
}
