/*
 * Shows a sorted list of class names and turns clicks into requests. Names enter the model through
 * addClassName and leave it through clearClasses; the list view displays that same model. Edit and
 * a double click share one path, which sends the selected name to the NPC server, while Add only
 * emits a signal.
 */
#include "ui/classes/ClassesWindow.h"

#include "core/ServerSenders.h"
#include "protocol/ToNpcIds.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/NameListLayout.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/NameListView.h"

#include <QPushButton>

namespace {

constexpr int kInitialWidth = 489;
constexpr int kInitialHeight = 414;

} // namespace

ClassesWindow::ClassesWindow(NpcSender& npcSender, UiServices& services, QWidget* parent)
    : QWidget(parent), m_npcSender(npcSender), m_services(services) {
    setWindowTitle(tr("Classes"));
    m_nameList = new NameListView(m_model, this);
    m_nameList->setAccessibleName(tr("Classes"));
    m_nameList->setObjectName(QStringLiteral("nameList"));
    // The double click does exactly what the Edit button does.
    connect(m_nameList, &NameListView::doubleClickedAnywhere, this, &ClassesWindow::requestSelectedClass);

    auto* addButton = new QPushButton(tr("&Add"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto* editButton = new QPushButton(tr("&Edit"), this);
    editButton->setObjectName(QStringLiteral("editButton"));
    auto* closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(addButton, &QPushButton::clicked, this, &ClassesWindow::onAddClicked);
    connect(editButton, &QPushButton::clicked, this, &ClassesWindow::requestSelectedClass);
    // Only hides the window, so the names stay and later ones are still added while it is out of
    // sight.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);

    LayOutNameList(*this, m_nameList, {addButton, editButton}, closeButton);

    resize(kInitialWidth, kInitialHeight);
}

ClassesWindow::~ClassesWindow() = default;

// The model finds the place for the name, so names may arrive in any order.
void ClassesWindow::addClassName(std::string_view name) {
    m_model.AddSortedName(name);
}

void ClassesWindow::clearClasses() {
    m_model.Clear();
}

// With several rows selected only the first counts; with none the result has no value.
std::optional<std::string> ClassesWindow::selectedName() const {
    return m_nameList->firstSelectedName();
}

// The window does not open the dialog itself; whoever is connected to the signal does, and the
// kind tells it which texts to show.
void ClassesWindow::onAddClicked() {
    emit addDialogRequested(AddClassDialog::ClassKind);
}

// Does nothing without a selection. The send runs first, as an argument, and ConfirmSent then gets
// its result along with the window.
void ClassesWindow::requestSelectedClass() {
    if (const std::optional<std::string> name = selectedName())
        ConfirmSent(m_services, this, m_npcSender.SendToNpc(TO_NPC_GET_CLASS, *name), TargetServer::Npc,
                    tr("request"));
}
