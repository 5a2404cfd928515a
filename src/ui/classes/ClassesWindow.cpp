#include "ui/classes/ClassesWindow.h"

#include "protocol/ToNpcIds.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/NameListView.h"
#include "ui/main/MainWindow.h"

#include <QListView>
#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr int kClientWidth = 489;
constexpr int kClientHeight = 414;
constexpr int kPanelHeight = 41;

} // namespace

ClassesWindow::ClassesWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Classes"));
    ListView1 = MakeNameListView(this, m_model);
    ListView1->viewport()->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("&Add"), this);
    Button2 = new QPushButton(QStringLiteral("&Edit"), this);
    Button3 = new QPushButton(QStringLiteral("&Close"), this);
    connect(Button1, &QPushButton::clicked, this, &ClassesWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ClassesWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &ClassesWindow::Button3Click);
    resize(kClientWidth, kClientHeight);
}

ClassesWindow::~ClassesWindow() = default;

void ClassesWindow::addClassName(std::string_view name) {
    m_model.AddSortedName(name);
}

void ClassesWindow::clearClasses() {
    m_model.Clear();
}

std::optional<std::string> ClassesWindow::SelectedName() const {
    return FirstSelectedName(*ListView1, m_model);
}

void ClassesWindow::Button1Click() {
    if (m_context.addClass != nullptr)
        m_context.addClass->showAddDialog(AddClassDialog::ClassKind);
}

void ClassesWindow::Button2Click() {
    const std::optional<std::string> name = SelectedName();
    if (name && m_context.remoteFrame != nullptr)
        ConfirmSent(m_context.services, this, m_context.remoteFrame->SendToNpc(TO_NPC_GET_CLASS, *name),
                    TargetServer::Npc, QStringLiteral("request"));
}

void ClassesWindow::Button3Click() {
    hide();
}

bool ClassesWindow::eventFilter(QObject* watched, QEvent* event) {
    // The first click of the two has selected the row under the pointer, if any.
    if (IsDoubleClickOn(*ListView1, watched, event))
        Button2Click();
    return QWidget::eventFilter(watched, event);
}

void ClassesWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int panelTop = std::max(0, height() - kPanelHeight);
    ListView1->setGeometry(0, 0, width(), panelTop);
    Button1->setGeometry(8, panelTop + 8, 75, 25);
    Button2->setGeometry(91, panelTop + 8, 75, 25);
    Button3->setGeometry(std::max(174, width() - 83), panelTop + 8, 75, 25);
}
