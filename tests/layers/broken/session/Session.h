// The program start is above the session.
#include "app/ProgramStart.h"
#include <QTimer>
#include "session/Session.h"
