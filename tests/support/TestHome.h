#pragma once

// A fresh program folder per test, raw file access for checking what was written, and
// the stored credentials of the folder as separate runs of the program see them.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

struct ClientSettings;

class TestHome final {
public:
    TestHome();

    // Ends in "/", like the program folder.
    QString folder() const { return m_dir.path() + '/'; }
    QString path(const QString& name) const { return folder() + name; }

    void Write(const QString& name, const QByteArray& content) const;
    QByteArray Read(const QString& name) const;

    // Each through a store opened for the call, as every run opens its own.
    void SaveCredentials(const ClientSettings& settings) const;
    void LoadCredentials(ClientSettings& settings) const;
    // A value of the settings file ("Admora/password"), as the file holds it.
    QString SettingsValue(const QString& key) const;

private:
    QTemporaryDir m_dir;
};
