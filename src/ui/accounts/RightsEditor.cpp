/*
 * Shows one account's rights in a dialog that is built once and refilled by each showRights call.
 * The check boxes hold the rights while the user edits: showRights and applyPreset spread a bit
 * mask over them, and checkedRights gathers them into a mask again. applyRights checks the two
 * text inputs, encodes everything into one payload and sends it, hiding the dialog only when the
 * send is confirmed. The account name to send is kept apart from the widgets, so showRights has to
 * run before applyRights has an account to name.
 */
#include "ui/accounts/RightsEditor.h"

#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/LinesView.h"
#include "ui/common/UiServices.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 452;
constexpr int kHeight = 501;

// Left column top to bottom, then the right one; the invisible bit sits at the
// bottom of the left column, below a gap.
constexpr std::array<int, 10> kLeftColumn = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Places follow the form, not the bit numbers: place 0 holds bit 15 and place 4 holds bit 14. Bit
// 13 is in neither column. A box that gets no grid cell here, in the left column or in the
// invisible row would not be laid out at all.
constexpr std::array<int, 9> kRightColumn = {15, 10, 11, 12, 14, 16, 17, 18, 19};
// The left column fills rows 0 to 9 and the right one rows 0 to 8, so row 10 is the first that is
// free in both.
constexpr int kPresetRow = 10;
constexpr int kInvisibleRow = 11;
// Rows as close as the form had them, so that the first size holds every box.
constexpr int kRowSpacing = 1;

// A free function has no tr(), so the context is named here; QT_TR_NOOP at the call only marks the
// text for translation. Plain text keeps a caption from being read as markup.
QLabel* AddCaption(const char* text, QWidget* parent) {
    auto* label = new QLabel(QCoreApplication::translate("RightsEditor", text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Creates each box before placing it, because the columns pick boxes by bit. Tab follows the order
// of creation, so it runs through the boxes by bit number and not down the columns.
RightsEditor::RightsEditor(GameSender& sender, UiServices& services, QWidget* parent)
    : QDialog(parent), m_sender(sender), m_services(services) {
    setWindowTitle(tr("Edit Rights"));

    auto* content = new QWidget(this);
    auto* rightsGroup = new QGroupBox(tr(" Account rights "), content);
    m_accountEdit = new QLineEdit(rightsGroup);
    m_accountEdit->setReadOnly(true);
    m_ipRangeEdit = new QLineEdit(QStringLiteral("*.*.*.*"), rightsGroup);
    // A Str1 carries no more; a longer range would go out cut without a word.
    m_ipRangeEdit->setMaxLength(static_cast<int>(kMaxStr1Length));
    auto* fields = new QFormLayout;
    fields->setVerticalSpacing(kRowSpacing);
    fields->addRow(AddCaption(QT_TR_NOOP("Account name:"), rightsGroup), m_accountEdit);
    fields->addRow(AddCaption(QT_TR_NOOP("IP range:"), rightsGroup), m_ipRangeEdit);

    auto* boxes = new QGridLayout;
    boxes->setVerticalSpacing(kRowSpacing);
    for (int bit = 0; bit < kRightBitCount; ++bit) {
        auto* box = new QCheckBox(
            QCoreApplication::translate("RightBits", kRightBits[static_cast<std::size_t>(bit)].caption),
            rightsGroup);
        box->setObjectName(QStringLiteral("rightBit") + QString::number(bit));
        m_rightBoxes[static_cast<std::size_t>(bit)] = box;
    }
    for (std::size_t place = 0; place < kLeftColumn.size(); ++place)
        boxes->addWidget(m_rightBoxes[static_cast<std::size_t>(kLeftColumn[place])], static_cast<int>(place), 0);
    boxes->addWidget(m_rightBoxes[kInvisibleBit], kInvisibleRow, 0);
    // Disabling stops only the user. setChecked still works on the box, so the bit is shown as
    // received, follows a preset and is sent back by checkedRights.
    m_rightBoxes[kInvisibleBit]->setEnabled(false);
    for (std::size_t place = 0; place < kRightColumn.size(); ++place)
        boxes->addWidget(m_rightBoxes[static_cast<std::size_t>(kRightColumn[place])], static_cast<int>(place), 1);

    auto* presets = new QHBoxLayout;
    presets->addWidget(AddCaption(QT_TR_NOOP("Presets:"), rightsGroup));
    for (int level = 1; level <= kPresetCount; ++level) {
        // Tool buttons stay as small as their digit; push buttons would take a whole button's width.
        auto* button = new QToolButton(rightsGroup);
        button->setText(QString::number(level));
        // The level is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(button, &QToolButton::clicked, this, [this, level] { applyPreset(level); });
        m_presetButtons[static_cast<std::size_t>(level - 1)] = button;
        presets->addWidget(button);
    }
    presets->addStretch();
    // Spans rows 10 and 11, so the buttons stand beside the gap and the invisible box and do not
    // make either row taller alone.
    boxes->addLayout(presets, kPresetRow, 1, 2, 1, Qt::AlignTop);
    // Nothing stands in the left cell of this row; the minimum height keeps the gap above the
    // invisible box.
    boxes->setRowMinimumHeight(kPresetRow, 8);

    auto* rightsLayout = new QVBoxLayout(rightsGroup);
    rightsLayout->setSpacing(kRowSpacing + 2);
    rightsLayout->addLayout(fields);
    rightsLayout->addLayout(boxes);
    rightsLayout->addStretch();

    auto* foldersGroup = new QGroupBox(tr(" Folder rights "), content);
    m_folderRightsView = MakeLinesView(foldersGroup);
    QFont courier(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another fixed-width font.
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(12);
    m_folderRightsView->setFont(courier);
    // A long entry scrolls sideways instead of wrapping, so one visible line is one line of the
    // text that applyRights reads.
    m_folderRightsView->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* foldersLayout = new QVBoxLayout(foldersGroup);
    foldersLayout->addWidget(m_folderRightsView);

    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(rightsGroup);
    contentLayout->addWidget(foldersGroup, 1);

    // Cancel comes back already connected to reject; only Apply still needs its action.
    const DialogButtons buttons = AddDialogButtons(*this, content, tr("&Cancel"));
    m_applyButton = buttons.apply;
    m_cancelButton = buttons.cancel;
    connect(m_applyButton, &QPushButton::clicked, this, &RightsEditor::applyRights);

    resize(kWidth, kHeight);
}

// Overwrites every field, so edits that were not applied are gone after a second call. Only bits
// below kRightBitCount have a box: a mask of 5 checks boxes 0 and 2 and clears the rest, while a
// higher bit is neither shown nor sent back.
void RightsEditor::showRights(const std::string& account, std::uint32_t rightBits, std::string_view ipRange,
                             std::string_view folderRights) {
    m_editedAccount = account;
    m_accountEdit->setText(TextFromWire(account));
    m_ipRangeEdit->setText(TextFromWire(ipRange));
    for (int bit = 0; bit < kRightBitCount; ++bit)
        m_rightBoxes[static_cast<std::size_t>(bit)]->setChecked((rightBits & (1u << bit)) != 0);
    ShowCommaList(*m_folderRightsView, folderRights);
    // On a dialog that is open already show() changes nothing; raise and activateWindow then bring
    // it to the front.
    show();
    raise();
    activateWindow();
}

// Also unchecks the boxes that the preset lacks, so it replaces the rights rather than adding to
// them. The IP range and the folder rights stay as they are.
void RightsEditor::applyPreset(int level) {
    const std::uint32_t preset = PresetRights(level);
    for (int bit = 0; bit < kRightBitCount; ++bit)
        m_rightBoxes[static_cast<std::size_t>(bit)]->setChecked((preset & (1u << bit)) != 0);
}

// The reverse of the loop in showRights: boxes 0 and 3 checked give 1 | 8 = 9. The mask has 32
// bits, so the shift is valid only while kRightBitCount is at most 32.
std::uint32_t RightsEditor::checkedRights() const {
    std::uint32_t bits = 0;
    for (int bit = 0; bit < kRightBitCount; ++bit)
        if (m_rightBoxes[static_cast<std::size_t>(bit)]->isChecked())
            bits |= 1u << bit;
    return bits;
}

// Each step that fails returns before anything is sent and leaves the dialog open with its
// contents. The order decides which problem the user meets first: the IP range, then the folder
// rights, then the size of the whole.
void RightsEditor::applyRights() {
    const std::optional<std::string> ipRange = SingleLineForSending(m_services, this, m_ipRangeEdit->text());
    if (!ipRange)
        return;
    const std::optional<std::vector<std::string>> folderRights =
        LinesForSending(m_services, this, RawLines(*m_folderRightsView));
    if (!folderRights)
        return;
    const std::optional<std::string> payload =
        EncodeSetRights(m_editedAccount, checkedRights(), *ipRange, *folderRights);
    if (!payload) {
        // The window stays open, so nothing typed is lost.
        m_services.ShowMessageBox(this, tr("Warning"),
                                  tr("The folder rights are too long to send: at most %1 bytes fit.").arg(kMaxNum2),
                                  BoxIcon::Warning);
        return;
    }
    // Hiding keeps the dialog and its widgets for the next showRights. When the result is false it
    // stays open, so the user can press Apply again.
    if (SendToGameConfirmed(m_sender, m_services, this, TO_GAME_SET_RIGHTS, *payload, tr("rights record")))
        hide();
}
