#pragma once

// Lists and editors whose selection must stay visible while another control has the
// focus: the selected rows or the found text keep their active colours.

class QWidget;

void KeepSelectionVisible(QWidget& control);
