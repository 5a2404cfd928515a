#pragma once

// The program start's table of what it builds: the settings, the services, where the
// user's files live, the session, and every window, filled in creation order. Only the
// program start and the wiring it does read it; windows are given the narrow services
// they use instead. Each member is named after its class.

#include <QString>
#include <QStringList>

struct ClientSettings;
class Keyring;
class UiServices;
class GameSession;
class SessionRegistry;

class MainWindow;
class LoginDialog;
class PlayerListWindow;
class PlayerAttributesEditor;
class AdminMessageDialog;
class ToallWindow;
class TextEditorWindow;
class HistoryViewer;
class AccountsListWindow;
class AccountsQueryDialog;
class AccountEditor;
class OptionsDialog;
class WarpDialog;
class RightsEditor;
class CommentsEditor;
class BanEditor;
class FileBrowserWindow;
class NpcListWindow;
class AddNpcDialog;
class ClassesWindow;
class AddClassDialog;
class LocalNpcsDialog;
class WeaponsWindow;
class ServerListWindow;
class ProgressNote;
class MessageEditors;
class SessionSet;
class JournalWindow;
class ProgramJournal;

struct ProgramParts final {
    ClientSettings& settings;
    UiServices& services;
    // The per-user application folder, ending in "/".
    QString programFolder;
    // From --connect: the servers to open as soon as the server list has arrived.
    QStringList autoConnectServers;
    // The desktop's keyring for the login's password; none keeps it in the owner-only file.
    const Keyring* keyring = nullptr;

    // The open sessions; one for now, the one the windows below show.
    SessionRegistry* sessionRegistry = nullptr;
    GameSession* gameSession = nullptr;

    MainWindow* mainWindow = nullptr;
    LoginDialog* loginDialog = nullptr;
    PlayerListWindow* playerListWindow = nullptr;
    PlayerAttributesEditor* playerAttributesEditor = nullptr;
    AdminMessageDialog* adminMessageDialog = nullptr;
    ToallWindow* toallWindow = nullptr;
    TextEditorWindow* textEditorWindow = nullptr;
    HistoryViewer* historyViewer = nullptr;
    AccountsListWindow* accountsListWindow = nullptr;
    AccountsQueryDialog* accountsQueryDialog = nullptr;
    AccountEditor* accountEditor = nullptr;
    OptionsDialog* optionsDialog = nullptr;
    WarpDialog* warpDialog = nullptr;
    RightsEditor* rightsEditor = nullptr;
    CommentsEditor* commentsEditor = nullptr;
    BanEditor* banEditor = nullptr;
    FileBrowserWindow* fileBrowserWindow = nullptr;
    NpcListWindow* npcListWindow = nullptr;
    AddNpcDialog* addNpcDialog = nullptr;
    ClassesWindow* classesWindow = nullptr;
    AddClassDialog* addClassDialog = nullptr;
    LocalNpcsDialog* localNpcsDialog = nullptr;
    WeaponsWindow* weaponsWindow = nullptr;
    ServerListWindow* serverListWindow = nullptr;
    ProgressNote* progressNote = nullptr;
    // The pool of the private-message windows, made right after the main window.
    MessageEditors* messageEditors = nullptr;
    // Every open session's windows; shared by the parts of each session.
    SessionSet* sessionSet = nullptr;
    // The journal of staff actions, a child of the main window, and its window.
    ProgramJournal* journal = nullptr;
    JournalWindow* journalWindow = nullptr;
};
