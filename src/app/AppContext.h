#pragma once

// What every window is handed at construction: the settings, the services, where
// the user's files live, and the other windows. The window pointers are filled in
// creation order by the program start; a window may use another only after all
// windows exist (never from its constructor), and must cope with a null pointer for
// a window this build does not have yet.

#include <QString>

struct ClientSettings;
class UiServices;

class TRemoteFrame;
class TStartFrame;
class TPlayerStats;
class TEditAccountPlayer;
class TSendFrame;
class TChatWindow;
class TFlagList;
class TRTFMessage;
class TDBAccountsList;
class TGetAccountsList;
class TEditAccount;
class TOptionsFrame;
class TWarpFrame;
class TEditRights;
class TEditComments;
class TLocalBan;
class TFileBrowser;
class TNPCList;
class TAddNPCFrame;
class TClassesList;
class TAddClass;
class TLocalNPCs;
class TWeaponsList;
class TServerList;
class TShortMessage;

struct AppContext final {
    ClientSettings& settings;
    UiServices& services;
    // The per-user application folder, ending in "/".
    QString programFolder;
    // From --connect: the server to pick as soon as the server list has arrived.
    QString autoConnectServer;

    TRemoteFrame* remoteFrame = nullptr;
    TStartFrame* startFrame = nullptr;
    TPlayerStats* playerStats = nullptr;
    TEditAccountPlayer* editAccountPlayer = nullptr;
    TSendFrame* sendFrame = nullptr;
    TChatWindow* chatWindow = nullptr;
    TFlagList* flagList = nullptr;
    TRTFMessage* rtfMessage = nullptr;
    TDBAccountsList* dbAccountsList = nullptr;
    TGetAccountsList* getAccountsList = nullptr;
    TEditAccount* editAccount = nullptr;
    TOptionsFrame* optionsFrame = nullptr;
    TWarpFrame* warpFrame = nullptr;
    TEditRights* editRights = nullptr;
    TEditComments* editComments = nullptr;
    TLocalBan* localBan = nullptr;
    TFileBrowser* fileBrowser = nullptr;
    TNPCList* npcList = nullptr;
    TAddNPCFrame* addNpcFrame = nullptr;
    TClassesList* classesList = nullptr;
    TAddClass* addClass = nullptr;
    TLocalNPCs* localNpcs = nullptr;
    TWeaponsList* weaponsList = nullptr;
    TServerList* serverList = nullptr;
    TShortMessage* shortMessage = nullptr;
};
