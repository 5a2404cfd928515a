/*
 * Makes a test's temporary program folder and writes and reads its files as raw bytes; a file that
 * cannot be opened reads as empty.
 */
#include "AppTestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

TestHome::TestHome() {
    EXPECT_TRUE(m_dir.isValid());
}

void TestHome::Write(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray TestHome::Read(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
