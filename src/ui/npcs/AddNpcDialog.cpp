#include "ui/npcs/AddNpcDialog.h"

#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/main/MainWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <optional>
#include <vector>

namespace {

constexpr int kLabelLeft = 16;
constexpr int kFieldLeft = 104;
constexpr int kFieldWidth = 185;
constexpr int kRowHeight = 28;

} // namespace

AddNpcDialog::AddNpcDialog(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Add NPC"));
    GroupBox1 = new QGroupBox(QStringLiteral(" NPC attributes "), this);
    GroupBox1->setGeometry(8, 8, 305, 224);

    int top = 24;
    const auto place = [this, &top](const char* label, QWidget* field) {
        auto* caption = new QLabel(QString::fromLatin1(label), GroupBox1);
        caption->setGeometry(kLabelLeft, top + 3, kFieldLeft - kLabelLeft - 4, 16);
        caption->setBuddy(field);
        field->setGeometry(kFieldLeft, top, kFieldWidth, 21);
        top += kRowHeight;
    };
    Edit1 = new QLineEdit(GroupBox1);
    place("Name:", Edit1);
    Edit2 = new QLineEdit(GroupBox1);
    place("ID:", Edit2);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("OBJECT"), QStringLiteral("ANIMAL"), QStringLiteral("POLICE"),
                         QStringLiteral("HORSE"), QStringLiteral("BOAT"), QStringLiteral("HOUSEC")});
    ComboBox1->setEditText(QStringLiteral("OBJECT"));
    place("Type:", ComboBox1);
    // Left empty: the scripter is whoever the staff member names.
    Edit3 = new QLineEdit(GroupBox1);
    place("Scripter:", Edit3);
    Edit4 = new QLineEdit(QStringLiteral("worldu-15.nw"), GroupBox1);
    place("Starting level:", Edit4);
    Edit5 = new QLineEdit(QStringLiteral("30.5"), GroupBox1);
    place("x:", Edit5);
    Edit6 = new QLineEdit(QStringLiteral("30"), GroupBox1);
    place("y:", Edit6);

    Button1 = new QPushButton(QStringLiteral("&Add"), this);
    Button1->setGeometry(152, 240, 75, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(238, 240, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &AddNpcDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &AddNpcDialog::Button2Click);

    setFixedSize(321, 273);
}

AddNpcDialog::~AddNpcDialog() = default;

void AddNpcDialog::Button1Click() {
    std::vector<std::string> fields;
    // The texts go as they stand, untrimmed; only a pasted line break ends one.
    for (const QString& typed : {Edit1->text(), Edit2->text(), ComboBox1->currentText(), Edit3->text(),
                                 Edit4->text(), Edit5->text(), Edit6->text()}) {
        std::optional<std::string> field = SingleLineForSending(m_context.services, this, typed, Trim::No);
        if (!field)
            return;
        fields.push_back(std::move(*field));
    }
    const SendResult result = m_context.remoteFrame != nullptr
                                  ? m_context.remoteFrame->SendToNpc(TO_NPC_ADD_NPC, ToCommaList(fields))
                                  : SendResult::NotConnected;
    // The dialog stays with what was typed when the NPC could not be asked for.
    if (ConfirmSent(m_context.services, this, result, TargetServer::Npc, QStringLiteral("NPC")))
        hide();
}

void AddNpcDialog::Button2Click() {
    hide();
}

void AddNpcDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && m_context.remoteFrame != nullptr)
        Edit2->setText(QString::number(m_context.remoteFrame->FindFreeNpcId()));
}
