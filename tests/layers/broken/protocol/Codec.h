// Plain C++ that reaches for Qt and for the layer above.
#include <QString>
#include "core/Player.h"
#include <vector>
