/*
 * Turns a received account record into form fields and, on "&Apply", turns the fields back into a
 * record to send. showAccountAttributes takes ownership of the record, decodes its attribute text
 * into a throwaway Player and fills the widgets from that. sendAccountAttributes checks the typed
 * text, decodes the stored text again, lays the form over it, encodes the result and hides once it
 * is sent. Both directions walk the one table in formFields. The record and the working list of
 * chests live from the show until hideEvent, so a send without a record merely hides.
 */
#include "ui/accounts/PlayerAttributesEditor.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/StoredAttributes.h"
#include "protocol/AccountAttributes.h"
#include "protocol/TextOrder.h"
#include "protocol/ToGameIds.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/LinesView.h"
#include "ui/common/UiServices.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 689;
constexpr int kHeight = 516;
// The weapons text over the flags text, in the heights they first had.
constexpr int kWeaponsStretch = 161;
// A share, not a height in pixels: 161 + 213 = 374, so the flags get about 57 percent of the
// height the two boxes divide.
constexpr int kFlagsStretch = 213;
// Rows as close as the form had them, so that the first size holds every field.
constexpr int kRowSpacing = 2;

// The texts arrive marked by QT_TR_NOOP inside the member functions, so the context named here
// must stay equal to the class name, or their translations are not found.
QLabel* AddCaption(QWidget* group, const char* text) {
    auto* caption = new QLabel(QCoreApplication::translate("PlayerAttributesEditor", text), group);
    caption->setTextFormat(Qt::PlainText);
    return caption;
}

QLineEdit* MakeEdit(QWidget* group, const char* name) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

QLineEdit* AddFormField(QFormLayout& form, QWidget* group, const char* label, const char* name) {
    QLineEdit* edit = MakeEdit(group, name);
    form.addRow(AddCaption(group, label), edit);
    return edit;
}

// Read-only rather than disabled, so the text can still be selected and copied. These fields are
// filled on show and not read when sending.
QLineEdit* AddShownField(QFormLayout& form, QWidget* group, const char* label, const char* name) {
    QLineEdit* edit = AddFormField(form, group, label, name);
    edit->setReadOnly(true);
    return edit;
}

// A caption and its edit in two cells of a row of the properties grid.
QLineEdit* AddGridField(QGridLayout& grid, QWidget* group, const char* label, const char* name, int row, int column) {
    QLineEdit* edit = MakeEdit(group, name);
    // The edit always lands one column to the right: "y:" given column 2 has its edit in column 3.
    // Fields side by side therefore start at columns 0 and 2.
    grid.addWidget(AddCaption(group, label), row, column);
    grid.addWidget(edit, row, column + 1);
    return edit;
}

QComboBox* AddColourBox(QFormLayout& form, QWidget* group, const char* label, const char* name) {
    auto* box = new QComboBox(group);
    box->setObjectName(QString::fromUtf8(name));
    box->setEditable(false);
    // The position in the box is the colour's number: fillForm selects by it and typedForm reads
    // it back. Sorting the items or leaving one out would change the colours that are sent.
    for (const std::string_view colour : kColourNames)
        box->addItem(TextFromWire(colour));
    form.addRow(AddCaption(group, label), box);
    return box;
}

// A multi-line box of one entry per line that keeps long lines whole.
QPlainTextEdit* AddListText(QVBoxLayout& column, QWidget* group, const char* label, const char* name, int stretch) {
    auto* text = new QPlainTextEdit(group);
    text->setObjectName(QString::fromUtf8(name));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column.addWidget(AddCaption(group, label));
    column.addWidget(text, stretch);
    return text;
}

// The lines "a" and "b" become "a\nb", one entry per line of the box; no entries give an empty
// box. SortedLines reads the box back the other way.
QString JoinedLines(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines)
        shown.append(TextFromWire(line));
    return shown.join('\n');
}

// Gives no value when a line cannot be sent, and the caller must then stop. The sorting touches
// only the returned copy; the box keeps the order as typed.
std::optional<std::vector<std::string>> SortedLines(UiServices& services, QWidget* parent, const QPlainTextEdit* text) {
    std::optional<std::vector<std::string>> lines = LinesForSending(services, parent, RawLines(*text));
    if (lines)
        SortWithoutCase(*lines);
    return lines;
}

} // namespace

PlayerAttributesEditor::PlayerAttributesEditor(GameSender& sender, UiServices& services,
                                               const ClientSettings& settings, QWidget* parent)
    : QDialog(parent), m_sender(sender), m_services(services), m_settings(settings) {
    setWindowTitle(tr("Edit Account"));
    auto* content = new QWidget(this);
    auto* left = new QVBoxLayout;
    // Nothing here sets a tab order, so Tab follows the order in which the widgets are created.
    // Moving these calls, or lines inside the create functions, also moves the keyboard focus
    // order.
    left->addWidget(createStats());
    left->addWidget(createLook(), 1);
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left);
    columns->addWidget(createProperties(), 1);

    const DialogButtons buttons = AddDialogButtons(*this, content, tr("&Cancel"));
    connect(buttons.apply, &QPushButton::clicked, this, &PlayerAttributesEditor::sendAccountAttributes);
    resize(kWidth, kHeight);
}

// Defined here because the header only declares AccountAttributes, and the unique_ptr needs the
// whole type to delete the record.
PlayerAttributesEditor::~PlayerAttributesEditor() = default;

QWidget* PlayerAttributesEditor::createStats() {
    // The dialog is only the first parent: once the group sits in the layout of the content
    // widget, Qt makes that widget its parent and owner.
    auto* group = new QGroupBox(tr(" Stats "), this);
    auto* form = new QFormLayout(group);
    form->setVerticalSpacing(kRowSpacing);
    m_nameEdit = AddFormField(*form, group, QT_TR_NOOP("Name:"), "nameEdit");
    m_lastIpEdit = AddShownField(*form, group, QT_TR_NOOP("Last IP:"), "lastIpEdit");
    m_killsEdit = AddShownField(*form, group, QT_TR_NOOP("Kills:"), "killsEdit");
    m_deathsEdit = AddShownField(*form, group, QT_TR_NOOP("Deaths:"), "deathsEdit");
    m_onlineSecondsEdit = AddShownField(*form, group, QT_TR_NOOP("Online secs:"), "onlineSecondsEdit");
    m_ratingEdit = AddShownField(*form, group, QT_TR_NOOP("Rating:"), "ratingEdit");
    m_ratingDeviationEdit = AddShownField(*form, group, QT_TR_NOOP("Ratingdev.:"), "ratingDeviationEdit");
    return group;
}

QWidget* PlayerAttributesEditor::createLook() {
    auto* group = new QGroupBox(tr(" Player look "), this);
    auto* form = new QFormLayout(group);
    form->setVerticalSpacing(kRowSpacing);
    m_headImageEdit = AddFormField(*form, group, QT_TR_NOOP("Head image:"), "headImageEdit");
    m_bodyImageEdit = AddFormField(*form, group, QT_TR_NOOP("Body image:"), "bodyImageEdit");
    m_animationEdit = AddFormField(*form, group, QT_TR_NOOP("Animation:"), "animationEdit");
    // Box i shows entry i of the form's colors, so the order of these calls decides which body
    // part a colour goes to.
    m_colourBoxes = {
        AddColourBox(*form, group, QT_TR_NOOP("Skincolor:"), "skinColourBox"),
        AddColourBox(*form, group, QT_TR_NOOP("Coatcolor:"), "coatColourBox"),
        AddColourBox(*form, group, QT_TR_NOOP("Sleevecolor:"), "sleeveColourBox"),
        AddColourBox(*form, group, QT_TR_NOOP("Shoecolor:"), "shoeColourBox"),
        AddColourBox(*form, group, QT_TR_NOOP("Beltcolor:"), "beltColourBox"),
    };
    return group;
}

QWidget* PlayerAttributesEditor::createProperties() {
    auto* group = new QGroupBox(tr(" Player properties "), this);
    auto* grid = new QGridLayout;
    m_levelEdit = MakeEdit(group, "levelEdit");
    grid->addWidget(AddCaption(group, QT_TR_NOOP("Level:")), 0, 0);
    // The level stands alone in its row, so its edit spans columns 1 to 3 and ends level with the
    // right-hand edits below.
    grid->addWidget(m_levelEdit, 0, 1, 1, 3);
    m_xEdit = AddGridField(*grid, group, QT_TR_NOOP("x:"), "xEdit", 1, 0);
    m_yEdit = AddGridField(*grid, group, QT_TR_NOOP("y:"), "yEdit", 1, 2);
    m_heartsEdit = AddGridField(*grid, group, QT_TR_NOOP("Hearts:"), "heartsEdit", 2, 0);
    m_fullHeartsEdit = AddGridField(*grid, group, QT_TR_NOOP("Fullhearts:"), "fullHeartsEdit", 2, 2);
    m_apEdit = AddGridField(*grid, group, QT_TR_NOOP("AP:"), "apEdit", 3, 0);
    m_mpEdit = AddGridField(*grid, group, QT_TR_NOOP("MP:"), "mpEdit", 3, 2);
    m_quarvinsEdit = AddGridField(*grid, group, QT_TR_NOOP("Quarvins:"), "quarvinsEdit", 4, 0);
    m_gloveEdit = AddGridField(*grid, group, QT_TR_NOOP("Glove:"), "gloveEdit", 4, 2);
    m_bombsEdit = AddGridField(*grid, group, QT_TR_NOOP("Bombs:"), "bombsEdit", 5, 0);
    m_arrowsEdit = AddGridField(*grid, group, QT_TR_NOOP("Arrows:"), "arrowsEdit", 5, 2);
    m_swordPowerEdit = AddGridField(*grid, group, QT_TR_NOOP("Sword:"), "swordPowerEdit", 6, 0);
    m_swordImageEdit = AddGridField(*grid, group, QT_TR_NOOP("img:"), "swordImageEdit", 6, 2);
    m_shieldPowerEdit = AddGridField(*grid, group, QT_TR_NOOP("Shield:"), "shieldPowerEdit", 7, 0);
    m_shieldImageEdit = AddGridField(*grid, group, QT_TR_NOOP("img:"), "shieldImageEdit", 7, 2);
    grid->setVerticalSpacing(kRowSpacing);
    // The image names want more room than the numbers beside them.
    grid->setColumnStretch(1, 1);
    // Edit columns 1 and 3 divide the spare width one to two; the caption columns 0 and 2 have no
    // stretch and do not take part.
    grid->setColumnStretch(3, 2);

    m_maleBox = new QCheckBox(tr("male"), group);
    m_maleBox->setObjectName(QStringLiteral("maleBox"));
    m_weaponsEnabledBox = new QCheckBox(tr("Weapons enabled"), group);
    m_weaponsEnabledBox->setObjectName(QStringLiteral("weaponsEnabledBox"));
    m_spinAttackBox = new QCheckBox(tr("Spin attack"), group);
    m_spinAttackBox->setObjectName(QStringLiteral("spinAttackBox"));
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_maleBox);
    flags->addWidget(m_weaponsEnabledBox);
    flags->addStretch();

    m_chestList = new QListWidget(group);
    m_chestList->setObjectName(QStringLiteral("chestList"));
    m_chestList->setAccessibleName(tr("Opened chests"));
    m_chestList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chestList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_chestList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fillChestsButton = new QPushButton(tr("'fill' selected chests"), group);
    m_fillChestsButton->setObjectName(QStringLiteral("fillChestsButton"));
    // Enter belongs to "&Apply", not to the button that last had the focus.
    m_fillChestsButton->setAutoDefault(false);
    connect(m_fillChestsButton, &QPushButton::clicked, this, &PlayerAttributesEditor::onFillChestsClicked);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(kRowSpacing + 2);
    fields->addLayout(grid);
    fields->addLayout(flags);
    fields->addWidget(m_spinAttackBox);
    fields->addWidget(AddCaption(group, QT_TR_NOOP("Opened chests:")));
    fields->addWidget(m_chestList, 1);
    fields->addWidget(m_fillChestsButton);

    auto* texts = new QVBoxLayout;
    m_weaponsText = AddListText(*texts, group, QT_TR_NOOP("Weapons:"), "weaponsText", kWeaponsStretch);
    m_flagsText = AddListText(*texts, group, QT_TR_NOOP("NPC script flags:"), "flagsText", kFlagsStretch);

    auto* layout = new QHBoxLayout(group);
    layout->addLayout(fields, 5);
    layout->addLayout(texts, 4);
    return group;
}

// Without a record nothing changes, and a dialog already open keeps its edits. With one, the
// former record and all unsent edits are replaced, even while the dialog is visible.
void PlayerAttributesEditor::showAccountAttributes(std::unique_ptr<AccountAttributes> record) {
    if (!record)
        return;
    m_record = std::move(record);
    const AccountAttributes& shown = *m_record;
    m_nameEdit->setText(TextFromWire(shown.account));
    setWindowTitle(tr("Edit Account on server %1").arg(TextFromWire(shown.account)));

    m_flagsText->setPlainText(JoinedLines(shown.scriptFlags));
    m_weaponsText->setPlainText(JoinedLines(shown.weapons));
    // A copy, so that removing chests leaves the received record as it was. An entry without a
    // caption gets no row but stays in this list, so row numbers and list positions can differ:
    // with three entries and no caption for the second, row 1 stands for the third.
    m_shownChests = shown.openedChests;
    m_chestList->clear();
    for (const std::string& chest : m_shownChests)
        if (const std::optional<std::string> caption = ChestCaption(chest))
            m_chestList->addItem(TextFromWire(*caption));

    const Player scratch = decodedScratch(shown.attributeText);
    m_lastIpEdit->setText(TextFromWire(DottedAddress(scratch.lastIp)));
    m_killsEdit->setText(QString::number(scratch.kills));
    m_deathsEdit->setText(QString::number(scratch.deaths));
    m_onlineSecondsEdit->setText(QString::number(scratch.onlineSeconds));
    m_ratingEdit->setText(QString::number(scratch.rating));
    m_ratingDeviationEdit->setText(QString::number(scratch.ratingDeviation));
    // sendAccountAttributes hands TakeForm the same default locale, so numbers are read by the
    // rules they were written with. Change both or neither.
    fillForm(FormOfPlayer(scratch, QLocale()));

    // The name tells whose record this is. Sending takes it from the record and never from this
    // edit, so typing here would have no effect.
    m_nameEdit->setEnabled(false);
    show();
    raise();
    activateWindow();
    m_levelEdit->setFocus();
}

// One table for filling and reading, so a field cannot be shown from one value and stored into
// another. A new text field needs a row here and a higher count in both return types: too many
// rows do not compile, but too few leave null pairs that fillForm and typedForm would follow. The
// order is also the order in which typedForm checks the fields.
std::array<std::pair<QLineEdit*, std::string StoredAttributeForm::*>, 18> PlayerAttributesEditor::formFields() const {
    return {{
        {m_levelEdit, &StoredAttributeForm::level},
        {m_xEdit, &StoredAttributeForm::x},
        {m_yEdit, &StoredAttributeForm::y},
        {m_heartsEdit, &StoredAttributeForm::hearts},
        {m_fullHeartsEdit, &StoredAttributeForm::fullHearts},
        {m_apEdit, &StoredAttributeForm::ap},
        {m_mpEdit, &StoredAttributeForm::mp},
        {m_quarvinsEdit, &StoredAttributeForm::quarvins},
        {m_gloveEdit, &StoredAttributeForm::glovePower},
        {m_bombsEdit, &StoredAttributeForm::bombs},
        {m_arrowsEdit, &StoredAttributeForm::arrows},
        {m_swordPowerEdit, &StoredAttributeForm::swordPower},
        {m_swordImageEdit, &StoredAttributeForm::swordImage},
        {m_shieldPowerEdit, &StoredAttributeForm::shieldPower},
        {m_shieldImageEdit, &StoredAttributeForm::shieldImage},
        {m_headImageEdit, &StoredAttributeForm::headImage},
        {m_bodyImageEdit, &StoredAttributeForm::bodyImage},
        {m_animationEdit, &StoredAttributeForm::animation},
    }};
}

// Decodes afresh on each call, once for showing and once for sending, so nothing typed is left
// over from an earlier attempt that was refused.
Player PlayerAttributesEditor::decodedScratch(const std::string& attributeText) const {
    // Id 0 and outside the session's list: nobody hears of its changes.
    Player scratch(0, m_services.clock().UtcMillisecondsNow(), m_settings);
    scratch.ApplyAttributes(attributeText, nullptr);
    return scratch;
}

void PlayerAttributesEditor::fillForm(const StoredAttributeForm& form) {
    for (const auto& [edit, text] : formFields())
        edit->setText(TextFromWire(form.*text));
    for (std::size_t box = 0; box < m_colourBoxes.size(); ++box)
        m_colourBoxes[box]->setCurrentIndex(form.colors[box]);
    m_maleBox->setChecked(form.male);
    m_weaponsEnabledBox->setChecked(form.weaponsEnabled);
    m_spinAttackBox->setChecked(form.spinAttack);
}

// Stops at the first field that cannot be sent, so the user sees one box at a time; the
// half-filled form is dropped and the widgets are not touched.
std::optional<StoredAttributeForm> PlayerAttributesEditor::typedForm() {
    StoredAttributeForm form;
    // Trimming, where a field has it, is the form rules' to do.
    for (const auto& [edit, text] : formFields()) {
        std::optional<std::string> typed = SingleLineForSending(m_services, this, edit->text(), Trim::No);
        if (!typed)
            return std::nullopt;
        form.*text = std::move(*typed);
    }
    for (std::size_t box = 0; box < m_colourBoxes.size(); ++box)
        form.colors[box] = m_colourBoxes[box]->currentIndex();
    form.male = m_maleBox->isChecked();
    form.weaponsEnabled = m_weaponsEnabledBox->isChecked();
    form.spinAttack = m_spinAttackBox->isChecked();
    return form;
}

// Every early return after the first leaves the dialog open with the edits and m_record unchanged,
// so the user can correct a value and press the button again.
void PlayerAttributesEditor::sendAccountAttributes() {
    if (!m_record) {
        hide();
        return;
    }
    const std::optional<StoredAttributeForm> form = typedForm();
    if (!form)
        return;
    // The flags and then the weapons are checked before anything is built; a refusal in the flags
    // ends the attempt before the weapons can raise a second box.
    std::optional<std::vector<std::string>> flags = SortedLines(m_services, this, m_flagsText);
    if (!flags)
        return;
    std::optional<std::vector<std::string>> weapons = SortedLines(m_services, this, m_weaponsText);
    if (!weapons)
        return;
    // Built apart, so that a record refused for its size is still the one received.
    AccountAttributes edited = *m_record;
    edited.scriptFlags = std::move(*flags);
    edited.weapons = std::move(*weapons);
    edited.openedChests = m_shownChests;
    // Must run while edited still has the received text, which is replaced just below. The form is
    // laid over the decoded values, so the scratch player starts from what was stored and not from
    // defaults.
    Player scratch = decodedScratch(edited.attributeText);
    TakeForm(scratch, *form, QLocale());
    edited.attributeText = EncodeStoredAttributes(scratch);

    // The second check runs only if the first found nothing, so one problem is reported at a time.
    // The string is a key that is translated before it is shown.
    std::optional<std::string> problem = UnsendableValues(scratch);
    if (!problem)
        problem = UnsendableAttributes(edited);
    if (problem) {
        m_services.ShowMessageBox(this, tr("Warning"), QCoreApplication::translate("AccountProblems", problem->c_str()),
                                  BoxIcon::Warning);
        return;
    }
    // hide() leads to hideEvent, which frees m_record. The message is encoded from the local copy
    // before that, so nothing here reads the record afterwards.
    if (SendToGameConfirmed(m_sender, m_services, this, TO_GAME_SET_ACCOUNT_ATTRIBUTES,
                            EncodeAccountAttributes(edited), tr("attributes record")))
        hide();
}

// Works on the copy and the rows only; m_record keeps its chests, and the change goes out with the
// next "&Apply".
void PlayerAttributesEditor::onFillChestsClicked() {
    std::vector<bool> selected;
    for (int row = 0; row < m_chestList->count(); ++row)
        selected.push_back(m_chestList->item(row)->isSelected());
    // The flags are counted by row, one for each row on screen, and were gathered before any row
    // goes. The list and the rows have to shrink together, or the next click would match flags to
    // the wrong chests.
    m_shownChests = WithoutSelectedChests(m_shownChests, selected);
    // From the bottom up, so the rows still to be visited keep their numbers. With rows 1 and 3
    // selected, row 3 goes first and row 1 is still row 1; from the top, the old row 3 would have
    // become row 2. takeItem hands over ownership, hence the delete.
    for (int row = m_chestList->count() - 1; row >= 0; --row)
        if (selected[static_cast<std::size_t>(row)])
            delete m_chestList->takeItem(row);
}

void PlayerAttributesEditor::hideEvent(QHideEvent* event) {
    // A minimized window keeps its record; only a real hide lets it go.
    if (!event->spontaneous()) {
        // From here shownRecord gives null and "&Apply" has nothing to send. The widgets keep
        // their old texts until the next showAccountAttributes overwrites them.
        m_record.reset();
        m_shownChests.clear();
    }
    QDialog::hideEvent(event);
}
