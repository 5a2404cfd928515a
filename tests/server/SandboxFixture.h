#pragma once

// One sandbox for a whole test suite (starting one costs a password hash), and helpers
// that log a headless client in.

#include "SandboxClient.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class SandboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSandbox(); }
    static void StartSandbox(SandboxSettings settings = {});
    static void TearDownTestSuite();
    static SandboxProcess& sandbox() { return *s_sandbox; }

    // A game client of world k (from 1) past its login, with the status list and the player list taken.
    static std::unique_ptr<SandboxClient> LoggedInGameClient(int world = 1);
    static std::unique_ptr<SandboxClient> LoggedInNpcClient(int world = 1);

private:
    static std::unique_ptr<SandboxProcess> s_sandbox;
};

// The records of FROM_LIST_SERVER_LIST, each a list of fields.
std::vector<std::vector<std::string>> DecodeServerList(const std::string& payload);
