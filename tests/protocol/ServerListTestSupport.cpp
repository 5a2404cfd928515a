/*
 * Collects column 0 of each top-level row in index order; child rows are not visited.
 */
#include "ServerListTestSupport.h"

#include <QTreeWidget>

std::vector<std::string> Captions(const QTreeWidget* list) {
    std::vector<std::string> captions;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        captions.push_back(list->topLevelItem(i)->text(0).toStdString());
    return captions;
}
