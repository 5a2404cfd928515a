// Qt Widgets and Qt Gui headers, bare and qualified, a window header, and a climb.
#include <QWidget>
#include <QtGui/QColor>
#include <QColor>
#include "ui/main/MainWindow.h"
#include "../ui/main/MainWindow.h"
#include <QString>
#include "protocol/Codec.h"
#include "Local.h"
