#pragma once

// The weapons window: the weapon names of the NPC server's last list, and the
// requests to open or delete one. Only a new list changes the rows.

#include "core/NameListModel.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

struct AppContext;
class QListView;
class QPushButton;
class QResizeEvent;

class WeaponsWindow final : public QWidget {
    Q_OBJECT

public:
    explicit WeaponsWindow(AppContext& context, QWidget* parent = nullptr);
    ~WeaponsWindow() override;

    // Sorts the names without regard to case, replaces the rows and shows the window.
    void showWeaponList(std::vector<std::string> names);
    std::optional<std::string> SelectedName() const;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    const NameListModel& model() const { return m_model; }

    QListView* ListView1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppContext& m_context;
    NameListModel m_model;
};
