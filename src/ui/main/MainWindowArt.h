#pragma once

// The pictures of the main window: the header, the two-state glyphs of its tool
// buttons and the tray images. All drawn here, so the build needs no image files.

#include <QColor>
#include <QImage>
#include <QPixmap>

enum class ToolGlyph {
    PlayerList,
    AccountsList,
    ToallChat,
    FileManager,
    Options,
    ServerFlags,
    ServerOptions,
    FolderConfiguration,
    NpcList,
    Weapons,
    Classes,
    LocalNpcs,
    NpcLevelList,
};

// The glyph's top-left pixel carries this colour; the button replaces it.
inline const QColor kGlyphBackground{255, 0, 255};

QImage DrawHeaderPicture();
// 64 x 32: released picture on the left, pressed on the right.
QImage DrawToolGlyph(ToolGlyph glyph);
QPixmap DrawApplicationIcon();
// Tray image 1: the blink picture for unread private messages.
QPixmap DrawMessageTrayImage();
