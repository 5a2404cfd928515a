#pragma once

// The log's words for a connection that never came up because of its name.

#include <QString>

class FramedConnection;

// Empty unless the name lookup failed or took too long.
QString ConnectFailureText(const FramedConnection& connection);
