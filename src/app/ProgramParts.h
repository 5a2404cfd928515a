#pragma once

// The program start's table of what it builds: the settings, the services, where the
// user's files live, and every window, filled in creation order. Only the program start
// and the wiring it does read it; windows are given the narrow services they use instead.

#include <QString>

struct ClientSettings;
class Keyring;
class UiServices;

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
class JournalWindow;
class ProgramJournal;

struct ProgramParts final {
    ClientSettings& settings;
    UiServices& services;
    // The per-user application folder, ending in "/".
    QString programFolder;
    // From --connect: the server to pick as soon as the server list has arrived.
    QString autoConnectServer;
    // The desktop's keyring for the login's password; none keeps it in the owner-only file.
    const Keyring* keyring = nullptr;

    MainWindow* remoteFrame = nullptr;
    LoginDialog* startFrame = nullptr;
    PlayerListWindow* playerStats = nullptr;
    PlayerAttributesEditor* editAccountPlayer = nullptr;
    AdminMessageDialog* sendFrame = nullptr;
    ToallWindow* chatWindow = nullptr;
    TextEditorWindow* flagList = nullptr;
    HistoryViewer* rtfMessage = nullptr;
    AccountsListWindow* dbAccountsList = nullptr;
    AccountsQueryDialog* getAccountsList = nullptr;
    AccountEditor* editAccount = nullptr;
    OptionsDialog* optionsFrame = nullptr;
    WarpDialog* warpFrame = nullptr;
    RightsEditor* editRights = nullptr;
    CommentsEditor* editComments = nullptr;
    BanEditor* localBan = nullptr;
    FileBrowserWindow* fileBrowser = nullptr;
    NpcListWindow* npcList = nullptr;
    AddNpcDialog* addNpcFrame = nullptr;
    ClassesWindow* classesList = nullptr;
    AddClassDialog* addClass = nullptr;
    LocalNpcsDialog* localNpcs = nullptr;
    WeaponsWindow* weaponsList = nullptr;
    ServerListWindow* serverList = nullptr;
    ProgressNote* shortMessage = nullptr;
    // The pool of the private-message windows, made right after the main window.
    MessageEditors* messageEditors = nullptr;
    // The journal of staff actions, a child of the main window, and its window.
    ProgramJournal* journal = nullptr;
    JournalWindow* journalWindow = nullptr;
};
