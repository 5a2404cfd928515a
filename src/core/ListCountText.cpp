/*
 * Builds the count text with grouped English numbers. The noun follows the total and not the shown
 * count, so 1 of 840 still takes the plural.
 */
#include "core/ListCountText.h"

#include <QCoreApplication>
#include <QLocale>

QString ListCountText(int shown, int all, bool filtered, const QString& one, const QString& many) {
    // The texts are English, and so are their numbers: "2,314".
    const QLocale locale(QLocale::English);
    const QString& noun = all == 1 ? one : many;
    if (!filtered)
        return QStringLiteral("%1 %2").arg(locale.toString(all), noun);
    return QCoreApplication::translate("ListCountText", "%1 of %2 %3").arg(locale.toString(shown), locale.toString(all), noun);
}
