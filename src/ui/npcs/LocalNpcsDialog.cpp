/*
 * Builds a small dialog with one level field and two buttons, and asks the NPC server for the
 * attributes of the level typed there. A click on the apply button checks the text, sends the
 * request and has the result confirmed, in that order. The dialog hides once all steps that apply
 * have succeeded.
 */
#include "ui/npcs/LocalNpcsDialog.h"

#include "core/ServerSenders.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/DialogButtons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kInitialWidth = 313;
constexpr int kInitialHeight = 106;
constexpr int kButtonWidth = 75;

} // namespace

LocalNpcsDialog::LocalNpcsDialog(NpcSender& npcSender, UiServices& services, QWidget* parent)
    : QDialog(parent), m_npcSender(npcSender), m_services(services) {
    setWindowTitle(tr("Dump variables"));
    auto* levelGroup = new QGroupBox(tr(" Level "), this);
    levelGroup->setObjectName(QStringLiteral("levelGroup"));
    auto* nameLabel = new QLabel(tr("Name:"), levelGroup);
    m_levelEdit = new QLineEdit(levelGroup);
    m_levelEdit->setObjectName(QStringLiteral("levelEdit"));
    // The caption has no mnemonic letter, so the buddy mainly serves screen readers, which read
    // the label as the name of the field.
    nameLabel->setBuddy(m_levelEdit);
    auto* fields = new QHBoxLayout(levelGroup);
    fields->setContentsMargins(16, 8, 16, 8);
    fields->addWidget(nameLabel);
    fields->addWidget(m_levelEdit, 1);

    const DialogButtons buttons = AddDialogButtons(*this, levelGroup, tr("&Close"),
                                                   tr("&Get NPC attributes"), ButtonRow::Apart,
                                                   ContentHeight::Top);
    buttons.apply->setObjectName(QStringLiteral("getAttributesButton"));
    buttons.cancel->setObjectName(QStringLiteral("closeButton"));
    buttons.cancel->setMinimumWidth(kButtonWidth);
    connect(buttons.apply, &QPushButton::clicked, this, &LocalNpcsDialog::onGetAttributesClicked);

    resize(kInitialWidth, kInitialHeight);
}

LocalNpcsDialog::~LocalNpcsDialog() = default;

void LocalNpcsDialog::onGetAttributesClicked() {
    // Untrimmed here: the file name of the path is trimmed on its own.
    const std::optional<std::string> path = SingleLineForSending(m_services, this, m_levelEdit->text(), Trim::No);
    // Without a value nothing is sent and the dialog stays open, so the text can be corrected.
    if (!path)
        return;
    // An empty field is no error: the request is skipped and the dialog just hides.
    if (!path->empty()) {
        const SendResult result = m_npcSender.SendToNpc(TO_NPC_GET_LEVEL_ATTRIBUTES, LowerFileNameOfPath(*path));
        if (!ConfirmSent(m_services, this, result, TargetServer::Npc, tr("level name")))
            return;
    }
    // Hiding keeps the dialog object and the text in its field.
    hide();
}
