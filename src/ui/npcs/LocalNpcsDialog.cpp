#include "ui/npcs/LocalNpcsDialog.h"

#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/main/MainWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LocalNpcsDialog::LocalNpcsDialog(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Dump variables"));
    GroupBox1 = new QGroupBox(QStringLiteral(" Level "), this);
    GroupBox1->setGeometry(8, 8, 297, 57);
    auto* label = new QLabel(QStringLiteral("Name:"), GroupBox1);
    label->setGeometry(16, 27, 40, 16);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(64, 24, 217, 21);
    label->setBuddy(Edit1);

    Button1 = new QPushButton(QStringLiteral("&Get NPC attributes"), this);
    Button1->setGeometry(8, 73, 140, 25);
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    Button2->setGeometry(230, 73, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &LocalNpcsDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &LocalNpcsDialog::Button2Click);

    setFixedSize(313, 106);
}

LocalNpcsDialog::~LocalNpcsDialog() = default;

void LocalNpcsDialog::Button1Click() {
    // Untrimmed here: the file name of the path is trimmed on its own.
    const std::optional<std::string> path = SingleLineForSending(m_context.services, this, Edit1->text(), Trim::No);
    if (!path)
        return;
    if (!path->empty()) {
        const SendResult result =
            m_context.remoteFrame != nullptr
                ? m_context.remoteFrame->SendToNpc(TO_NPC_GET_LEVEL_ATTRIBUTES, LowerFileNameOfPath(*path))
                : SendResult::NotConnected;
        if (!ConfirmSent(m_context.services, this, result, TargetServer::Npc, QStringLiteral("level name")))
            return;
    }
    hide();
}

void LocalNpcsDialog::Button2Click() {
    hide();
}
