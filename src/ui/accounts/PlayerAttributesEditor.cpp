#include "ui/accounts/PlayerAttributesEditor.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/StoredAttributes.h"
#include "protocol/AccountAttributes.h"
#include "protocol/TextOrder.h"
#include "protocol/ToGameIds.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/LinesView.h"
#include "ui/common/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kWidth = 689;
constexpr int kHeight = 516;
constexpr int kRowHeight = 21;
constexpr int kRowStep = 24;

QLabel* AddCaption(QWidget* group, const char* text) {
    auto* caption = new QLabel(QString::fromUtf8(text), group);
    caption->setTextFormat(Qt::PlainText);
    return caption;
}

QLineEdit* AddField(QWidget* group, const char* label, int x, int y, int labelWidth, int editWidth) {
    QLabel* caption = AddCaption(group, label);
    caption->setGeometry(x, y, labelWidth, kRowHeight);
    auto* edit = new QLineEdit(group);
    edit->setGeometry(x + labelWidth, y, editWidth, kRowHeight);
    return edit;
}

QLineEdit* AddShownField(QWidget* group, const char* label, int y) {
    QLineEdit* edit = AddField(group, label, 8, y, 80, 120);
    edit->setReadOnly(true);
    return edit;
}

QComboBox* AddColourBox(QWidget* group, const char* label, int y) {
    QLabel* caption = AddCaption(group, label);
    caption->setGeometry(8, y, 80, kRowHeight);
    auto* box = new QComboBox(group);
    box->setEditable(false);
    for (const std::string_view name : kColourNames)
        box->addItem(TextFromWire(name));
    box->setGeometry(88, y, 120, kRowHeight);
    return box;
}

// A multi-line box of one entry per line that keeps long lines whole.
QPlainTextEdit* AddListText(QWidget* group, const char* label, int x, int y, int height) {
    QLabel* caption = AddCaption(group, label);
    caption->setGeometry(x, y, 185, 16);
    auto* text = new QPlainTextEdit(group);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setGeometry(x, y + 18, 185, height);
    return text;
}

QString JoinedLines(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines)
        shown.append(TextFromWire(line));
    return shown.join('\n');
}

std::optional<std::vector<std::string>> SortedLines(UiServices& services, QWidget* parent, const QPlainTextEdit* text) {
    std::optional<std::vector<std::string>> lines = LinesForSending(services, parent, text->toPlainText());
    if (lines)
        SortWithoutCase(*lines);
    return lines;
}

} // namespace

PlayerAttributesEditor::PlayerAttributesEditor(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Edit Account"));
    CreateStats();
    CreateLook();
    CreateProperties();

    Button1 = new QPushButton(QStringLiteral("&Apply"), this);
    Button1->setGeometry(kWidth - 176, kHeight - 36, 80, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(kWidth - 88, kHeight - 36, 80, 25);
    connect(Button1, &QPushButton::clicked, this, &PlayerAttributesEditor::SendAccountAttributes);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);
    // The form sees every key first, whichever control has the focus.
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);

    resize(kWidth, kHeight);
}

PlayerAttributesEditor::~PlayerAttributesEditor() = default;

void PlayerAttributesEditor::CreateStats() {
    StatsGroup = new QGroupBox(QStringLiteral(" Stats "), this);
    StatsGroup->setGeometry(8, 8, 225, 196);
    Edit1 = AddField(StatsGroup, "Name:", 8, 20, 80, 120);
    Edit17 = AddShownField(StatsGroup, "Last IP:", 20 + kRowStep);
    Edit24 = AddShownField(StatsGroup, "Kills:", 20 + 2 * kRowStep);
    Edit25 = AddShownField(StatsGroup, "Deaths:", 20 + 3 * kRowStep);
    Edit26 = AddShownField(StatsGroup, "Online secs:", 20 + 4 * kRowStep);
    Edit9 = AddShownField(StatsGroup, "Rating:", 20 + 5 * kRowStep);
    Edit12 = AddShownField(StatsGroup, "Ratingdev.:", 20 + 6 * kRowStep);
}

void PlayerAttributesEditor::CreateLook() {
    LookGroup = new QGroupBox(QStringLiteral(" Player look "), this);
    LookGroup->setGeometry(8, 212, 225, 252);
    Edit15 = AddField(LookGroup, "Head image:", 8, 20, 80, 120);
    Edit22 = AddField(LookGroup, "Body image:", 8, 20 + kRowStep, 80, 120);
    Edit23 = AddField(LookGroup, "Animation:", 8, 20 + 2 * kRowStep, 80, 120);
    ComboBox1 = AddColourBox(LookGroup, "Skincolor:", 20 + 3 * kRowStep);
    ComboBox2 = AddColourBox(LookGroup, "Coatcolor:", 20 + 4 * kRowStep);
    ComboBox3 = AddColourBox(LookGroup, "Sleevecolor:", 20 + 5 * kRowStep);
    ComboBox4 = AddColourBox(LookGroup, "Shoecolor:", 20 + 6 * kRowStep);
    ComboBox5 = AddColourBox(LookGroup, "Beltcolor:", 20 + 7 * kRowStep);
}

void PlayerAttributesEditor::CreateProperties() {
    PropertiesGroup = new QGroupBox(QStringLiteral(" Player properties "), this);
    PropertiesGroup->setGeometry(240, 8, 441, 456);
    QWidget* group = PropertiesGroup;
    const auto row = [](int number) { return 20 + number * kRowStep; };
    Edit18 = AddField(group, "Level:", 8, row(0), 60, 172);
    Edit19 = AddField(group, "x:", 8, row(1), 60, 50);
    Edit20 = AddField(group, "y:", 122, row(1), 68, 50);
    Edit3 = AddField(group, "Hearts:", 8, row(2), 60, 50);
    Edit4 = AddField(group, "Fullhearts:", 122, row(2), 68, 50);
    Edit21 = AddField(group, "AP:", 8, row(3), 60, 50);
    Edit16 = AddField(group, "MP:", 122, row(3), 68, 50);
    Edit5 = AddField(group, "Quarvins:", 8, row(4), 60, 50);
    Edit8 = AddField(group, "Glove:", 122, row(4), 68, 50);
    Edit7 = AddField(group, "Bombs:", 8, row(5), 60, 50);
    Edit6 = AddField(group, "Arrows:", 122, row(5), 68, 50);
    Edit10 = AddField(group, "Sword:", 8, row(6), 60, 50);
    Edit13 = AddField(group, "img:", 122, row(6), 30, 88);
    Edit11 = AddField(group, "Shield:", 8, row(7), 60, 50);
    Edit14 = AddField(group, "img:", 122, row(7), 30, 88);
    CheckBox1 = new QCheckBox(QStringLiteral("male"), group);
    CheckBox1->setGeometry(8, row(8), 70, kRowHeight);
    CheckBox4 = new QCheckBox(QStringLiteral("Weapons enabled"), group);
    CheckBox4->setGeometry(80, row(8), 150, kRowHeight);
    CheckBox3 = new QCheckBox(QStringLiteral("Spin attack"), group);
    CheckBox3->setGeometry(8, row(9), 150, kRowHeight);

    QLabel* chests = AddCaption(group, "Opened chests:");
    chests->setGeometry(8, row(10), 150, 16);
    ListView1 = new QListWidget(group);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setGeometry(8, row(10) + 18, 232, 144);
    Button3 = new QPushButton(QStringLiteral("'fill' selected chests"), group);
    Button3->setGeometry(8, row(10) + 168, 232, 25);
    connect(Button3, &QPushButton::clicked, this, &PlayerAttributesEditor::Button3Click);

    WeaponsText = AddListText(group, "Weapons:", 248, 16, 161);
    FlagsText = AddListText(group, "NPC script flags:", 248, 16 + 18 + 161 + 8, 213);
}

std::array<QComboBox*, 5> PlayerAttributesEditor::ColourBoxes() const {
    return {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5};
}

void PlayerAttributesEditor::showAccountAttributes(std::unique_ptr<AccountAttributes> record) {
    if (!record)
        return;
    m_record = std::move(record);
    const AccountAttributes& shown = *m_record;
    Edit1->setText(TextFromWire(shown.account));
    setWindowTitle(QStringLiteral("Edit Account on server ") + TextFromWire(shown.account));

    FlagsText->setPlainText(JoinedLines(shown.scriptFlags));
    WeaponsText->setPlainText(JoinedLines(shown.weapons));
    shownChests = shown.openedChests;
    ListView1->clear();
    for (const std::string& chest : shownChests)
        if (const std::optional<std::string> caption = ChestCaption(chest))
            ListView1->addItem(TextFromWire(*caption));

    const Player scratch = DecodedScratch(shown.attributeText);
    Edit17->setText(TextFromWire(DottedAddress(scratch.lastIp)));
    Edit24->setText(QString::number(scratch.kills));
    Edit25->setText(QString::number(scratch.deaths));
    Edit26->setText(QString::number(scratch.onlineSeconds));
    Edit9->setText(QString::number(scratch.rating));
    Edit12->setText(QString::number(scratch.ratingDeviation));
    FillForm(FormOfPlayer(scratch, QLocale()));

    Edit1->setEnabled(false);
    show();
    raise();
    activateWindow();
    Edit18->setFocus();
}

std::array<std::pair<QLineEdit*, std::string StoredAttributeForm::*>, 18> PlayerAttributesEditor::FormFields() const {
    return {{
        {Edit18, &StoredAttributeForm::level},       {Edit19, &StoredAttributeForm::x},
        {Edit20, &StoredAttributeForm::y},           {Edit3, &StoredAttributeForm::hearts},
        {Edit4, &StoredAttributeForm::fullHearts},   {Edit21, &StoredAttributeForm::ap},
        {Edit16, &StoredAttributeForm::mp},          {Edit5, &StoredAttributeForm::quarvins},
        {Edit8, &StoredAttributeForm::glovePower},   {Edit7, &StoredAttributeForm::bombs},
        {Edit6, &StoredAttributeForm::arrows},       {Edit10, &StoredAttributeForm::swordPower},
        {Edit13, &StoredAttributeForm::swordImage},  {Edit11, &StoredAttributeForm::shieldPower},
        {Edit14, &StoredAttributeForm::shieldImage}, {Edit15, &StoredAttributeForm::headImage},
        {Edit22, &StoredAttributeForm::bodyImage},   {Edit23, &StoredAttributeForm::animation},
    }};
}

Player PlayerAttributesEditor::DecodedScratch(const std::string& attributeText) const {
    // Id 0 and outside the session's list: nobody hears of its changes.
    Player scratch(0, m_context.services.clock().UtcMillisecondsNow(), m_context.settings);
    scratch.ApplyAttributes(attributeText, nullptr);
    return scratch;
}

void PlayerAttributesEditor::FillForm(const StoredAttributeForm& form) {
    for (const auto& [edit, text] : FormFields())
        edit->setText(TextFromWire(form.*text));
    const std::array<QComboBox*, 5> boxes = ColourBoxes();
    for (std::size_t box = 0; box < boxes.size(); ++box)
        boxes[box]->setCurrentIndex(form.colors[box]);
    CheckBox1->setChecked(form.male);
    CheckBox4->setChecked(form.weaponsEnabled);
    CheckBox3->setChecked(form.spinAttack);
}

std::optional<StoredAttributeForm> PlayerAttributesEditor::TypedForm() {
    StoredAttributeForm form;
    // Trimming, where a field has it, is the form rules' to do.
    for (const auto& [edit, text] : FormFields()) {
        std::optional<std::string> typed = SingleLineForSending(m_context.services, this, edit->text(), Trim::No);
        if (!typed)
            return std::nullopt;
        form.*text = std::move(*typed);
    }
    const std::array<QComboBox*, 5> boxes = ColourBoxes();
    for (std::size_t box = 0; box < boxes.size(); ++box)
        form.colors[box] = boxes[box]->currentIndex();
    form.male = CheckBox1->isChecked();
    form.weaponsEnabled = CheckBox4->isChecked();
    form.spinAttack = CheckBox3->isChecked();
    return form;
}

void PlayerAttributesEditor::SendAccountAttributes() {
    if (!m_record) {
        hide();
        return;
    }
    UiServices& services = m_context.services;
    const std::optional<StoredAttributeForm> form = TypedForm();
    if (!form)
        return;
    std::optional<std::vector<std::string>> flags = SortedLines(services, this, FlagsText);
    if (!flags)
        return;
    std::optional<std::vector<std::string>> weapons = SortedLines(services, this, WeaponsText);
    if (!weapons)
        return;
    // Built apart, so that a record refused for its size is still the one received.
    AccountAttributes edited = *m_record;
    edited.scriptFlags = std::move(*flags);
    edited.weapons = std::move(*weapons);
    edited.openedChests = shownChests;
    Player scratch = DecodedScratch(edited.attributeText);
    TakeForm(scratch, *form, QLocale());
    edited.attributeText = EncodeStoredAttributes(scratch);

    std::optional<std::string> problem = UnsendableValues(scratch);
    if (!problem)
        problem = UnsendableAttributes(edited);
    if (problem) {
        services.ShowMessageBox(this, QStringLiteral("Warning"), TextFromWire(*problem), BoxIcon::Warning);
        return;
    }
    if (SendToGameConfirmed(m_context, this, TO_GAME_SET_ACCOUNT_ATTRIBUTES, EncodeAccountAttributes(edited),
                            QStringLiteral("attributes record")))
        hide();
}

void PlayerAttributesEditor::Button3Click() {
    std::vector<bool> selected;
    for (int row = 0; row < ListView1->count(); ++row)
        selected.push_back(ListView1->item(row)->isSelected());
    shownChests = WithoutSelectedChests(shownChests, selected);
    for (int row = ListView1->count() - 1; row >= 0; --row)
        if (selected[static_cast<std::size_t>(row)])
            delete ListView1->takeItem(row);
}

bool PlayerAttributesEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PlayerAttributesEditor::hideEvent(QHideEvent* event) {
    // A minimized window keeps its record; only a real hide lets it go.
    if (!event->spontaneous()) {
        m_record.reset();
        shownChests.clear();
    }
    QWidget::hideEvent(event);
}
