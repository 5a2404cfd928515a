#include "support/FakeKeyring.h"

#include <QCoreApplication>
#include <QTimer>

void FakeKeyring::Deliver(const QObject* context, std::function<void()> answer) const {
    ++calls;
    if (held) {
        m_held.emplace_back(context, std::move(answer));
        return;
    }
    QTimer::singleShot(0, context, std::move(answer));
}

void FakeKeyring::Release() {
    auto waiting = std::exchange(m_held, {});
    for (auto& [context, answer] : waiting)
        if (!context.isNull())
            answer();
}

void FakeKeyring::Settle() {
    // An answer may ask again: a few rounds let those answers come too.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

void FakeKeyring::Read(const QString& listServer, const QString& account, const QObject* context,
                       ReadAnswer answer) const {
    ReadResult result;
    if (answers) {
        const auto kept = passwords.find({listServer, account});
        result = kept == passwords.end() ? ReadResult{Outcome::NotFound, {}} : ReadResult{Outcome::Done, kept->second};
    }
    Deliver(context, [answer = std::move(answer), result] { answer(result); });
}

void FakeKeyring::Write(const QString& listServer, const QString& account, const std::string& password,
                        const QObject* context, Answer answer) const {
    Outcome outcome = Outcome::NoKeyring;
    if (answers) {
        passwords[{listServer, account}] = password;
        outcome = Outcome::Done;
    }
    Deliver(context, [answer = std::move(answer), outcome] { answer(outcome); });
}

void FakeKeyring::Forget(const QString& listServer, const QString& account, const QObject* context,
                         Answer answer) const {
    Outcome outcome = Outcome::NoKeyring;
    if (answers)
        outcome = passwords.erase({listServer, account}) > 0 ? Outcome::Done : Outcome::NotFound;
    Deliver(context, [answer = std::move(answer), outcome] { answer(outcome); });
}
