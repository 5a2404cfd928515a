// The command-line client knows no window.
#include "ui/main/MainWindow.h"
#include <QApplication>
#include "session/GameSession.h"
