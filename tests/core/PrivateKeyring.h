#pragma once

// A D-Bus session of its own with a real keyring daemon in it, unlocked with a test
// password, in a throwaway home: nothing of the machine's own keyring is touched.
// One per test program: once a process has spoken to a session bus, that bus stays its bus.

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PrivateKeyring : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
};
