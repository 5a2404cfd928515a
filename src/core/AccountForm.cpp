/*
 * Moves what was typed in the account editor into an AccountRecord and tells whether that record
 * can be sent. TakeForm overwrites the caller's record and reports nothing, so UnsendableAccount
 * is meant for the filled record, not for the form.
 */
#include "core/AccountForm.h"

#include "core/EditorTexts.h"
#include "protocol/AccountRecord.h"
#include "protocol/WireCodec.h"

#include <QtGlobal>
#include <array>
#include <utility>

AccountRecord NewAccount() {
    AccountRecord account;
    account.adminWorlds = "all";
    return account;
}

void TakeForm(AccountRecord& account, const AccountForm& form) {
    account.name = std::string(TrimControl(form.name));
    account.password = std::string(TrimControl(form.password));
    account.email = std::string(TrimControl(form.email));
    account.adminWorlds = std::string(TrimControl(form.adminWorlds));
    // Text that does not parse, such as "12a", leaves the level already in the record. A parsed -1
    // is stored as it is and is refused only by UnsendableAccount.
    if (const std::optional<std::int32_t> level = ParseWholeNumber(form.adminLevel))
        account.adminLevel = *level;
    account.banned = form.banned;
    account.loadOnly = form.loadOnly;
    // The limit applies to the joined list, not to each line, and the excess is dropped without a
    // message.
    account.banReason = ToCommaList(form.banReasonLines).substr(0, kMaxBanReasonLength);
}

std::optional<std::string> UnsendableAccount(const AccountRecord& account) {
    // A cut name or password would change another account or set a password nobody typed.
    // Whole sentences, each the source of its translation (the window translates them).
    const std::array<std::pair<const std::string*, const char*>, 4> texts = {{
        {&account.name, QT_TRANSLATE_NOOP("AccountProblems", "The account name is too long to be sent: at most 223 characters.")},
        {&account.password, QT_TRANSLATE_NOOP("AccountProblems", "The password is too long to be sent: at most 223 characters.")},
        {&account.email, QT_TRANSLATE_NOOP("AccountProblems", "The e-mail address is too long to be sent: at most 223 characters.")},
        {&account.adminWorlds,
         QT_TRANSLATE_NOOP("AccountProblems", "The admin worlds text is too long to be sent: at most 223 characters.")},
    }};
    // Table order decides which problem is reported when several texts are too long. Lengths are
    // bytes, and a text of exactly kMaxStr1Length passes.
    for (const auto& [text, problem] : texts)
        if (text->size() > kMaxStr1Length)
            return problem;
    if (account.adminLevel < 0 || account.adminLevel > kMaxNum1)
        return QT_TRANSLATE_NOOP("AccountProblems", "The admin level must be between 0 and 223.");
    return std::nullopt;
}
