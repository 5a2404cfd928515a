// A window may not reach the program start.
#include <QWidget>
#include "app/ProgramParts.h"
