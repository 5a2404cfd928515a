#include "app/ProgramStart.h"
#include "core/FileLimit.h"

int main(int argc, char** argv) {
    // The usual soft limit of 1,024 files is far below what the system allows; every socket,
    // pipe and history write of the run draws on it.
    RaiseOpenFileLimit();
    return RunProgram(argc, argv);
}
