#pragma once

// The classes window: the class names the NPC server has announced, kept in locale
// order, and the request for one class's script.

#include "core/NameListModel.h"

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

class NameListView;
class NpcSender;
class QPushButton;
class UiServices;

class ClassesWindow final : public QWidget {
    Q_OBJECT

public:
    ClassesWindow(NpcSender& npcSender, UiServices& services, QWidget* parent = nullptr);
    ~ClassesWindow() override;

    // A name that is listed already (exactly) is not added twice; the window stays as it is.
    void addClassName(std::string_view name);
    // The NPC session ended.
    void clearClasses();
    std::optional<std::string> selectedName() const;

    const NameListModel& model() const { return m_model; }

signals:
    // kind: AddClassDialog::ClassKind.
    void addDialogRequested(int kind);

private:
    void onAddClicked();
    void requestSelectedClass();

    NpcSender& m_npcSender;
    UiServices& m_services;
    NameListModel m_model;
    NameListView* m_nameList;
};
