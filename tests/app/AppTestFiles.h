#pragma once

// A fresh program folder per test, and raw file access for checking what was written.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TestHome final {
public:
    TestHome();

    // Ends in "/", like the program folder.
    QString folder() const { return m_dir.path() + '/'; }
    QString path(const QString& name) const { return folder() + name; }

    void Write(const QString& name, const QByteArray& content) const;
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir m_dir;
};
