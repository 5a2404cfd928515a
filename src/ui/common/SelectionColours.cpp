/*
 * Gives the palette's inactive group the highlight colours of its active group; the control's
 * other colours stay as they were.
 */
#include "ui/common/SelectionColours.h"

#include <QPalette>
#include <QWidget>

void KeepSelectionVisible(QWidget& control) {
    QPalette palette = control.palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    control.setPalette(palette);
}
