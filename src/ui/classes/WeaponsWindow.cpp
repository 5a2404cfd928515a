#include "ui/classes/WeaponsWindow.h"

#include "protocol/TextOrder.h"
#include "protocol/ToNpcIds.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/NameListView.h"
#include "ui/common/UiServices.h"
#include "ui/main/MainWindow.h"

#include <QListView>
#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr int kClientWidth = 496;
constexpr int kClientHeight = 397;
constexpr int kPanelHeight = 41;

} // namespace

WeaponsWindow::WeaponsWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Weapons"));
    ListView1 = MakeNameListView(this, m_model);
    ListView1->viewport()->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("&Add"), this);
    Button2 = new QPushButton(QStringLiteral("&Delete"), this);
    Button3 = new QPushButton(QStringLiteral("&Edit"), this);
    Button4 = new QPushButton(QStringLiteral("&Close"), this);
    connect(Button1, &QPushButton::clicked, this, &WeaponsWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &WeaponsWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &WeaponsWindow::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &WeaponsWindow::Button4Click);
    resize(kClientWidth, kClientHeight);
}

WeaponsWindow::~WeaponsWindow() = default;

void WeaponsWindow::showWeaponList(std::vector<std::string> names) {
    SortWithoutCase(names);
    m_model.ReplaceNames(std::move(names));
    show();
    raise();
    activateWindow();
}

std::optional<std::string> WeaponsWindow::SelectedName() const {
    return FirstSelectedName(*ListView1, m_model);
}

void WeaponsWindow::Button1Click() {
    if (m_context.addClass != nullptr)
        m_context.addClass->showAddDialog(AddClassDialog::WeaponKind);
}

void WeaponsWindow::Button2Click() {
    // Copied: the box runs the message loop, and a new list may replace the rows meanwhile.
    const std::optional<std::string> name = SelectedName();
    if (!name)
        return;
    const QString question = QStringLiteral("Do you really want to delete the weapon \"") +
                             TextFromWire(*name) + QStringLiteral("\" ?");
    if (m_context.services.AskOkCancel(this, QStringLiteral("Question"), question) &&
        m_context.remoteFrame != nullptr)
        ConfirmSent(m_context.services, this, m_context.remoteFrame->SendToNpc(TO_NPC_DELETE_WEAPON, *name),
                    TargetServer::Npc, QStringLiteral("request"));
}

void WeaponsWindow::Button3Click() {
    const std::optional<std::string> name = SelectedName();
    if (name && m_context.remoteFrame != nullptr)
        ConfirmSent(m_context.services, this, m_context.remoteFrame->SendToNpc(TO_NPC_GET_WEAPON, *name),
                    TargetServer::Npc, QStringLiteral("request"));
}

void WeaponsWindow::Button4Click() {
    hide();
}

bool WeaponsWindow::eventFilter(QObject* watched, QEvent* event) {
    // The first click of the two has selected the row under the pointer, if any.
    if (IsDoubleClickOn(*ListView1, watched, event))
        Button3Click();
    return QWidget::eventFilter(watched, event);
}

void WeaponsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int panelTop = std::max(0, height() - kPanelHeight);
    ListView1->setGeometry(0, 0, width(), panelTop);
    Button1->setGeometry(8, panelTop + 8, 75, 25);
    Button2->setGeometry(91, panelTop + 8, 75, 25);
    Button3->setGeometry(174, panelTop + 8, 75, 25);
    Button4->setGeometry(std::max(257, width() - 83), panelTop + 8, 75, 25);
}
