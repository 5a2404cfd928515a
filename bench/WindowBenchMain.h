#pragma once

// The main of a benchmark that opens windows: offscreen unless the caller chose a platform,
// so that a run on a desktop shows nothing and a run over ssh needs no display.

#include "RatioReporter.h"

#include <QApplication>
#include <vector>

inline int RunWindowsWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    return RunWithRatios(argc, argv, goals);
}
