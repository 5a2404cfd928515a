#pragma once

// What every window is handed at construction: the settings, the services, where
// the user's files live, and the other windows. The window pointers are filled in
// creation order by the program start; a window may use another only after all
// windows exist (never from its constructor), and must cope with a null pointer for
// a window this build does not have yet.

#include <QString>

struct ClientSettings;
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

struct AppContext final {
    ClientSettings& settings;
    UiServices& services;
    // The per-user application folder, ending in "/".
    QString programFolder;
    // From --connect: the server to pick as soon as the server list has arrived.
    QString autoConnectServer;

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
};
