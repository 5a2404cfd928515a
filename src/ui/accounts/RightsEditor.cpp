#include "ui/accounts/RightsEditor.h"

#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/LinesView.h"
#include "ui/common/UiServices.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 452;
constexpr int kClientHeight = 501;
constexpr int kBoxHeight = 17;
constexpr int kBoxPitch = 20;
constexpr int kFirstBoxTop = 80;

// Left column top to bottom, then the right one; the invisible bit sits at the
// bottom of the left column, below a gap.
constexpr std::array<int, 10> kLeftColumn = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 9> kRightColumn = {15, 10, 11, 12, 14, 16, 17, 18, 19};

} // namespace

RightsEditor::RightsEditor(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Edit Rights"));

    GroupBox1 = new QGroupBox(QStringLiteral(" Account rights "), this);
    GroupBox1->setGeometry(8, 8, kClientWidth - 16, 328);
    Label1 = new QLabel(QStringLiteral("Account name:"), GroupBox1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(16, 24, 100, 21);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(120, 24, 200, 21);
    Edit1->setReadOnly(true);
    Label2 = new QLabel(QStringLiteral("IP range:"), GroupBox1);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(16, 50, 100, 21);
    Edit2 = new QLineEdit(QStringLiteral("*.*.*.*"), GroupBox1);
    Edit2->setGeometry(120, 50, 200, 21);
    // A Str1 carries no more; a longer range would go out cut without a word.
    Edit2->setMaxLength(static_cast<int>(kMaxStr1Length));

    for (int bit = 0; bit < kRightBitCount; ++bit) {
        auto* box = new QCheckBox(QString::fromUtf8(kRightBits[static_cast<std::size_t>(bit)].caption), GroupBox1);
        box->setObjectName(QStringLiteral("CheckBox") + QString::number(bit + 1));
        CheckBoxes[static_cast<std::size_t>(bit)] = box;
    }
    for (std::size_t place = 0; place < kLeftColumn.size(); ++place)
        CheckBoxes[static_cast<std::size_t>(kLeftColumn[place])]->setGeometry(
            16, kFirstBoxTop + static_cast<int>(place) * kBoxPitch, 200, kBoxHeight);
    CheckBoxes[kInvisibleBit]->setGeometry(16, kFirstBoxTop + 11 * kBoxPitch, 200, kBoxHeight);
    CheckBoxes[kInvisibleBit]->setEnabled(false);
    for (std::size_t place = 0; place < kRightColumn.size(); ++place)
        CheckBoxes[static_cast<std::size_t>(kRightColumn[place])]->setGeometry(
            224, kFirstBoxTop + static_cast<int>(place) * kBoxPitch, 200, kBoxHeight);

    Label3 = new QLabel(QStringLiteral("Presets:"), GroupBox1);
    Label3->setTextFormat(Qt::PlainText);
    Label3->setGeometry(224, kFirstBoxTop + 10 * kBoxPitch, 60, 21);
    for (int level = 1; level <= kPresetCount; ++level) {
        auto* button = new QPushButton(QString::number(level), GroupBox1);
        button->setGeometry(284 + (level - 1) * 28, kFirstBoxTop + 10 * kBoxPitch, 24, 24);
        connect(button, &QPushButton::clicked, this, [this, level] { ApplyPreset(level); });
        PresetButtons[static_cast<std::size_t>(level - 1)] = button;
    }

    GroupBox2 = new QGroupBox(QStringLiteral(" Folder rights "), this);
    GroupBox2->setGeometry(8, 342, kClientWidth - 16, 112);
    RichEdit1 = MakeLinesView(GroupBox2, QRect(12, 20, kClientWidth - 40, 82));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(12);
    RichEdit1->setFont(courier);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);

    Button1 = new QPushButton(QStringLiteral("&Apply"), this);
    Button1->setGeometry(kClientWidth - 176, kClientHeight - 37, 80, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(kClientWidth - 88, kClientHeight - 37, 80, 25);
    connect(Button1, &QPushButton::clicked, this, &RightsEditor::ApplyRights);
    connect(Button2, &QPushButton::clicked, this, &RightsEditor::Button2Click);

    resize(kClientWidth, kClientHeight);
}

void RightsEditor::showRights(const std::string& account, std::uint32_t rightBits, std::string_view ipRange,
                             std::string_view folderRights) {
    editedAccount = account;
    Edit1->setText(TextFromWire(account));
    Edit2->setText(TextFromWire(ipRange));
    for (int bit = 0; bit < kRightBitCount; ++bit)
        CheckBoxes[static_cast<std::size_t>(bit)]->setChecked((rightBits & (1u << bit)) != 0);
    ShowCommaList(*RichEdit1, folderRights);
    show();
    raise();
    activateWindow();
}

void RightsEditor::ApplyPreset(int level) {
    const std::uint32_t preset = PresetRights(level);
    for (int bit = 0; bit < kRightBitCount; ++bit)
        CheckBoxes[static_cast<std::size_t>(bit)]->setChecked((preset & (1u << bit)) != 0);
}

std::uint32_t RightsEditor::CheckedRights() const {
    std::uint32_t bits = 0;
    for (int bit = 0; bit < kRightBitCount; ++bit)
        if (CheckBoxes[static_cast<std::size_t>(bit)]->isChecked())
            bits |= 1u << bit;
    return bits;
}

void RightsEditor::ApplyRights() {
    UiServices& services = m_context.services;
    const std::optional<std::string> ipRange = SingleLineForSending(services, this, Edit2->text());
    if (!ipRange)
        return;
    const std::optional<std::vector<std::string>> folderRights =
        LinesForSending(services, this, RichEdit1->toPlainText());
    if (!folderRights)
        return;
    const std::optional<std::string> payload = EncodeSetRights(editedAccount, CheckedRights(), *ipRange, *folderRights);
    if (!payload) {
        // The window stays open, so nothing typed is lost.
        services.ShowMessageBox(this, QStringLiteral("Warning"),
                                QStringLiteral("The folder rights are too long to send: at most ") +
                                    QString::number(kMaxNum2) + QStringLiteral(" bytes fit."),
                                BoxIcon::Warning);
        return;
    }
    if (SendToGameConfirmed(m_context, this, TO_GAME_SET_RIGHTS, *payload, QStringLiteral("rights record")))
        hide();
}

void RightsEditor::Button2Click() {
    hide();
}
