#pragma once

// The context of every text admora-cli shows: Cli::tr("...").

#include <QCoreApplication>

class Cli final {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
