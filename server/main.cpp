/*
 * Runs the sandbox server from the command line, with signals passed to its loop as flags. The
 * exit code is 0 after help or a normal end, 1 after an exception and 2 for bad options.
 */
#include "SandboxOptions.h"
#include "SandboxServer.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace {

// A signal handler may do very little, so the handlers only set these flags and Run acts on them.
volatile std::sig_atomic_t g_stopRequested = 0;
volatile std::sig_atomic_t g_dropRequested = 0;

void RequestStop(int) { g_stopRequested = 1; }
void RequestDrop(int) { g_dropRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseSandboxOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "quarv-sandbox: %s\n\n%s", parsed.error.c_str(), SandboxHelpText().c_str());
        return 2;
    }
    if (parsed.options->showHelp) {
        std::fputs(SandboxHelpText().c_str(), stdout);
        return 0;
    }
    // Writing to a connection the peer has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGUSR1, RequestDrop);
    try {
        SandboxServer server(*parsed.options);
        server.Run(g_stopRequested, g_dropRequested);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarv-sandbox: %s\n", error.what());
        return 1;
    }
    return 0;
}
