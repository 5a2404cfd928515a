#include "ui/classes/ClassesWindow.h"

#include "core/ServerSenders.h"
#include "protocol/ToNpcIds.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/NameListView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kInitialWidth = 489;
constexpr int kInitialHeight = 414;
constexpr int kButtonWidth = 75;

} // namespace

ClassesWindow::ClassesWindow(NpcSender& npcSender, UiServices& services, QWidget* parent)
    : QWidget(parent), m_npcSender(npcSender), m_services(services) {
    setWindowTitle(QStringLiteral("Classes"));
    m_nameList = new NameListView(m_model, this);
    m_nameList->setObjectName(QStringLiteral("nameList"));
    connect(m_nameList, &NameListView::doubleClickedAnywhere, this, &ClassesWindow::requestSelectedClass);

    auto* addButton = new QPushButton(QStringLiteral("&Add"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto* editButton = new QPushButton(QStringLiteral("&Edit"), this);
    editButton->setObjectName(QStringLiteral("editButton"));
    auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(addButton, &QPushButton::clicked, this, &ClassesWindow::onAddClicked);
    connect(editButton, &QPushButton::clicked, this, &ClassesWindow::requestSelectedClass);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(8);
    for (QPushButton* button : {addButton, editButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    for (QPushButton* button : {addButton, editButton, closeButton})
        button->setMinimumWidth(kButtonWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_nameList, 1);
    layout->addLayout(buttons);

    resize(kInitialWidth, kInitialHeight);
}

ClassesWindow::~ClassesWindow() = default;

void ClassesWindow::addClassName(std::string_view name) {
    m_model.AddSortedName(name);
}

void ClassesWindow::clearClasses() {
    m_model.Clear();
}

std::optional<std::string> ClassesWindow::selectedName() const {
    return m_nameList->firstSelectedName();
}

void ClassesWindow::onAddClicked() {
    emit addDialogRequested(AddClassDialog::ClassKind);
}

void ClassesWindow::requestSelectedClass() {
    if (const std::optional<std::string> name = selectedName())
        ConfirmSent(m_services, this, m_npcSender.SendToNpc(TO_NPC_GET_CLASS, *name), TargetServer::Npc,
                    QStringLiteral("request"));
}
