#pragma once

// The count beside a list's filter box: "2,314 accounts", or "12 of 840 players"
// while a filter hides rows.

#include <QString>

QString ListCountText(int shown, int all, bool filtered, const QString& one, const QString& many);
