#pragma once

// A list of names for the classes and weapons windows: byte strings inside, shown as
// Windows-1252 text. The classes list keeps itself in locale order as names arrive; the
// weapons list is replaced as a whole.

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

class NameListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit NameListModel(QObject* parent = nullptr);
    ~NameListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Puts the name at its place in the locale's case-sensitive order; false, and
    // nothing added, when exactly that name is listed already.
    bool AddSortedName(std::string_view name);
    // The names in the order given.
    void ReplaceNames(std::vector<std::string> names);
    void Clear();

    const std::string& NameAt(int row) const { return m_names.at(static_cast<std::size_t>(row)); }
    const std::vector<std::string>& names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};
