/*
 * Gives a test raw access to the files of its temporary folder and opens a new credentials store
 * for each save or load, so nothing passes between calls in a store object.
 */
#include "support/TestHome.h"

#include "core/ProgramSettings.h"
#include "core/StoredCredentials.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

TestHome::TestHome() {
    EXPECT_TRUE(m_dir.isValid());
}

void TestHome::Write(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray TestHome::Read(const QString& name) const {
    QFile file(path(name));
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestHome::SaveCredentials(const ClientSettings& settings) const {
    const auto store = StoredCredentials::Open(folder());
    ASSERT_TRUE(store);
    store->Save(settings);
}

void TestHome::LoadCredentials(ClientSettings& settings) const {
    const auto store = StoredCredentials::Open(folder());
    ASSERT_TRUE(store);
    store->Load(settings);
}

QString TestHome::SettingsValue(const QString& key) const {
    return QSettings(path(kSettingsFileName), QSettings::IniFormat).value(key).toString();
}
