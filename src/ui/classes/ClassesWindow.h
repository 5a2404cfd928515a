#pragma once

// The classes window: the class names the NPC server has announced, kept in locale
// order, and the request for one class's script.

#include "core/NameListModel.h"

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

struct AppContext;
class QListView;
class QPushButton;
class QResizeEvent;

class ClassesWindow final : public QWidget {
    Q_OBJECT

public:
    explicit ClassesWindow(AppContext& context, QWidget* parent = nullptr);
    ~ClassesWindow() override;

    // A name that is listed already (exactly) is not added twice; the window stays as it is.
    void addClassName(std::string_view name);
    // The NPC session ended.
    void clearClasses();
    std::optional<std::string> SelectedName() const;

    void Button1Click();
    void Button2Click();
    void Button3Click();

    const NameListModel& model() const { return m_model; }

    QListView* ListView1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppContext& m_context;
    NameListModel m_model;
};
