/*
 * Joins the account's fields in one fixed order, the two flags and the admin level as Num1, the
 * texts as Str1.
 */
#include "protocol/AccountRecord.h"

#include "protocol/WireCodec.h"

std::string EncodeAccountRecord(const AccountRecord& account) {
    return EncodeStr1(account.name) + EncodeStr1(account.password) + EncodeStr1(account.email) +
           EncodeNum1(account.banned ? 1 : 0) + EncodeNum1(account.loadOnly ? 1 : 0) +
           EncodeNum1(account.adminLevel) + EncodeStr1(account.adminWorlds) + EncodeStr1(account.banReason);
}
