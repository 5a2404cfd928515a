#pragma once

// A keyring's answers for tests that have nothing to do meanwhile: each call runs the
// event loop until its answer has come.

#include "core/Keyring.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <optional>

namespace keyring_answers {

template <typename Value, typename Ask>
Value Await(Ask ask) {
    const QObject context;
    std::optional<Value> answer;
    ask(&context, [&answer](const Value& value) { answer = value; });
    // Beyond the keyring's own timeout, so that every call gets its answer.
    const QDeadlineTimer deadline(60000);
    while (!answer && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return answer.value_or(Value{});
}

inline Keyring::ReadResult ReadNow(const Keyring& keyring, const QString& server, const QString& account) {
    return Await<Keyring::ReadResult>([&](const QObject* context, auto answer) {
        keyring.Read(server, account, context, answer);
    });
}

inline Keyring::Outcome WriteNow(const Keyring& keyring, const QString& server, const QString& account,
                                 const std::string& password) {
    return Await<Keyring::Outcome>([&](const QObject* context, auto answer) {
        keyring.Write(server, account, password, context, answer);
    });
}

inline Keyring::Outcome ForgetNow(const Keyring& keyring, const QString& server, const QString& account) {
    return Await<Keyring::Outcome>([&](const QObject* context, auto answer) {
        keyring.Forget(server, account, context, answer);
    });
}

} // namespace keyring_answers
