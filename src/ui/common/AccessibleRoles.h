#pragma once

// What the client's own windows are to a screen reader: a window is a frame and a dialog
// a dialog, where a plain widget would be an unnamed "filler". Qt's own windows (message
// boxes, file dialogs, menus) keep the roles Qt gives them.

void InstallAccessibleRoles();
