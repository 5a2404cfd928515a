/*
 * Takes a level name and sends it to the NPC server through the main window as a request for that
 * level's attributes. The dialog only sends: it hides right after the click and handles no answer
 * itself.
 */
#include "admin/ULocalNPCs.h"

#include "app/AppContext.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "session/UAdmora.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TLocalNPCs::TLocalNPCs(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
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
    connect(Button1, &QPushButton::clicked, this, &TLocalNPCs::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TLocalNPCs::Button2Click);

    setFixedSize(313, 106);
}

TLocalNPCs::~TLocalNPCs() = default;

void TLocalNPCs::Button1Click() {
    const QByteArray typed = Edit1->text().toLatin1();
    // The view borrows the bytes of the array above, which therefore has to live until the send is
    // done.
    const std::string_view path(typed.constData(), static_cast<std::size_t>(typed.size()));
    // An empty name, or no main window yet, sends nothing, but the dialog closes all the same.
    if (!path.empty() && m_context.remoteFrame != nullptr)
        m_context.remoteFrame->SendToNpc(TO_NPC_GET_LEVEL_ATTRIBUTES, LowerFileNameOfPath(path));
    hide();
}

void TLocalNPCs::Button2Click() {
    hide();
}
