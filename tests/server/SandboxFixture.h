#pragma once

// One sandbox for a whole test suite (starting one costs a password hash), and helpers
// that log a headless client in.

#include "SandboxClient.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>
#include <memory>

class SandboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSandbox(); }
    static void StartSandbox(SandboxSettings settings = {});
    static void TearDownTestSuite();
    static SandboxProcess& sandbox() { return *s_sandbox; }

    // A game client past its login, with the status list and the player list taken.
    static std::unique_ptr<SandboxClient> LoggedInGameClient();
    static std::unique_ptr<SandboxClient> LoggedInNpcClient();

private:
    static std::unique_ptr<SandboxProcess> s_sandbox;
};
