/*
 * Puts the value from before a journal entry back on its server, in two steps with the user
 * between them. revert asks for the current value and keeps the entry in m_pending; answered
 * matches the reply to that question and opens RevertDialog; onAccepted turns the before into a
 * message, sends it and sees that the revert is journalled. One revert can be pending at a time,
 * and m_answered tells whether it still waits for the server or already for the user. A timeout, a
 * cancelled dialog or the sending itself clears m_pending, after which late answers are ignored.
 */
#include "ui/journal/JournalReverter.h"

#include "core/AccountForm.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/JournalValues.h"
#include "core/Player.h"
#include "core/StoredAttributes.h"
#include "core/TextDifference.h"
#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/AccountRecord.h"
#include "protocol/EditorRequest.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/DifferenceView.h"
#include "ui/common/UiServices.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <type_traits>
#include <utility>

namespace {

// Besides choosing the editor mode, this divides the kinds in two: those with a mode are texts
// sent through BuildEditorRequest and journalled here, while account, attributes, comments, ban
// and rights edits have none and are journalled by the session. A kind added here therefore
// changes its path in canRevert, revert and onAccepted together.
std::optional<EditorMode> ModeOf(JournalKind kind) {
    switch (kind) {
    case JournalKind::ServerFlags:
        return EditorMode::ServerFlags;
    case JournalKind::ServerOptions:
        return EditorMode::ServerOptions;
    case JournalKind::FolderConfiguration:
        return EditorMode::FolderConfiguration;
    case JournalKind::NpcScript:
        return EditorMode::NpcScript;
    case JournalKind::NpcFlags:
        return EditorMode::NpcFlags;
    case JournalKind::LevelList:
        return EditorMode::NpcLevelList;
    case JournalKind::ClassChanged:
        return EditorMode::ClassScript;
    case JournalKind::WeaponChanged:
        return EditorMode::WeaponScript;
    default:
        return std::nullopt;
    }
}

// The texts that belong to one NPC, class or weapon, named by the row's target.
bool HasSubject(JournalKind kind) {
    // The four kinds listed exist once for a server, so an empty target does not stop their
    // revert. The default answers true for every other kind, but canRevert asks only after ModeOf
    // has recognised the kind.
    switch (kind) {
    case JournalKind::ServerFlags:
    case JournalKind::ServerOptions:
    case JournalKind::FolderConfiguration:
    case JournalKind::LevelList:
        return false;
    default:
        return true;
    }
}

std::vector<std::string> WireLines(const std::vector<QString>& lines) {
    std::vector<std::string> bytes;
    for (const QString& line : lines)
        bytes.push_back(TextToWire(line).bytes);
    return bytes;
}

// Two texts of one value are the same when their lines are.
bool SameValue(const QString& a, const QString& b) {
    return DifferenceLines(a) == DifferenceLines(b);
}

// The answer as the journal writes its value, beside what a revert needs of it besides.
struct CurrentValue {
    QString text;
    // Filled only from an attributes reply; requestOfBefore lays the old values over it.
    AccountAttributes attributes;
    // Filled only from a text reply; it goes back out with the old script, so that a weapon's
    // revert carries the image it has now.
    std::string weaponImage;
};

// Turns any reply into the text form the journal uses for its before and after, so that it can be
// compared with them directly.
CurrentValue ValueOf(const JournalAnswer& answer) {
    return std::visit(
        [](const auto& reply) -> CurrentValue {
            using Reply = std::decay_t<decltype(reply)>;
            // The branches have to be chosen at compile time, since the reply types have different
            // members. The last one takes what is left and needs lines and weaponImage, so a new
            // reply type without those will not compile until it gets a branch of its own.
            if constexpr (std::is_same_v<Reply, AccountRecord>)
                return {AccountText(reply), {}, {}};
            else if constexpr (std::is_same_v<Reply, AccountAttributes>)
                return {AttributesText(reply), reply, {}};
            else if constexpr (std::is_same_v<Reply, FromGame::Rights>)
                return {RightsText(reply), {}, {}};
            else if constexpr (std::is_same_v<Reply, FromGame::Comments>)
                return {CommentsText(reply), {}, {}};
            else if constexpr (std::is_same_v<Reply, FromGame::Ban>)
                return {BanText(reply), {}, {}};
            else
                return {TextFromWire(EditorText(reply.lines)), {}, reply.weaponImage};
        },
        answer);
}

} // namespace

RevertDialog::RevertDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Revert"));
    resize(760, 520);
    m_question = new QLabel(this);
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    m_sinceTitle = new QLabel(tr("Changed since the action: its after, and the value now"), this);
    m_since = new DifferenceView(this);
    m_revert = new DifferenceView(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("&Revert"));
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setText(tr("&Cancel"));
    // Enter must not overwrite a value on the server by accident, so Cancel is the default and not
    // the accepting button.
    m_cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_question);
    layout->addWidget(m_sinceTitle);
    layout->addWidget(m_since, 1);
    layout->addWidget(m_revert, 1);
    layout->addWidget(buttons);
}

// With before A, after B and a current value C, the upper view shows B against C and the lower one
// C against A. When nothing has changed since, the upper view is hidden and the lower one alone
// shows B against A.
void RevertDialog::showRevert(const JournalEntry& entry, const QString& current, bool changedSince,
                              const QString& note) {
    QString question = changedSince
                           ? tr("Someone has changed this since the action. Overwrite the value it has "
                                "now with the one from before the action?")
                           : tr("Send the value from before the action to the server?");
    if (!note.isEmpty())
        question += QLatin1Char('\n') + note;
    m_question->setText(question);
    m_sinceTitle->setVisible(changedSince);
    m_since->setVisible(changedSince);
    if (changedSince)
        m_since->showDifference(entry.after.value_or(QString()), current, tr("After the action"), tr("Now"));
    // The left side is the value now, not the entry's after, because that is what the revert will
    // replace.
    m_revert->showDifference(current, entry.before.value_or(QString()), tr("Now"), tr("After the revert"));
    // open() returns at once and blocks only the parent window; the user's choice arrives later
    // through the accepted and rejected signals that JournalReverter listens to.
    open();
}

// The parent given here becomes the parent of both this object and the dialog, and it is also the
// window that warnings are shown over. It may be null, in which case the destructor deletes the
// dialog.
JournalReverter::JournalReverter(GameSession& session, ActionJournal& journal, UiServices& services,
                                 QWidget* dialogParent)
    : QObject(dialogParent), m_session(session), m_journal(journal), m_services(services),
      m_dialog(new RevertDialog(dialogParent)) {
    m_answerTimeout.setSingleShot(true);
    // The wait is the session's own limit for journal answers, so the two stay in step when that
    // constant changes.
    m_answerTimeout.setInterval(static_cast<int>(GameSession::kJournalAnswerMs));
    connect(&m_answerTimeout, &QTimer::timeout, this, [this] {
        if (!m_pending || m_answered)
            return;
        // Clearing the pending revert first means that an answer arriving while the warning is
        // shown, or after it, finds nothing to match and opens no dialog.
        m_pending.reset();
        warn(tr("The server did not say what the value is now; nothing was reverted."));
    });
    connect(m_dialog, &QDialog::accepted, this, &JournalReverter::onAccepted);
    connect(m_dialog, &QDialog::rejected, this, [this] { m_pending.reset(); });
    connect(&m_session, &GameSession::journalAnswered, this, &JournalReverter::answered);
}

JournalReverter::~JournalReverter() {
    // Without a parent window the dialog is this object's own.
    if (m_dialog->parentWidget() == nullptr)
        delete m_dialog;
}

bool JournalReverter::canRevert(const JournalEntry& entry) {
    // Both sides are needed: the before is what gets sent, and the after is what the current value
    // is compared with to see whether someone changed it since. A before that is known but empty
    // still counts, as the optional holds a value.
    if (!entry.before || !entry.after)
        return false;
    switch (entry.kind) {
    case JournalKind::AccountEdit:
    case JournalKind::AttributesEdit:
    case JournalKind::CommentsEdit:
    case JournalKind::BanEdit:
    case JournalKind::RightsEdit:
        return !entry.target.isEmpty();
    default:
        // ModeOf is asked first, so a kind it does not know is refused whatever its target. A
        // server flags entry passes with an empty target, an NPC script entry does not.
        return ModeOf(entry.kind).has_value() && (!HasSubject(entry.kind) || !entry.target.isEmpty());
    }
}

bool JournalReverter::handles(const JournalEntry& entry) const {
    const JournalProfile here = m_session.journalProfile();
    // Both names must match, so a game server of the same name on another list server is not taken
    // for this one.
    return entry.gameServer == here.gameServer && entry.listServer == here.listServer;
}

void JournalReverter::warn(const QString& text) {
    m_services.ShowMessageBox(m_dialog->parentWidget(), tr("Warning"), text, BoxIcon::Warning);
}

// Looks through the session's NPC list for the name and warns by itself when there is no single
// match, so the caller only has to stop on an empty result.
std::optional<std::int32_t> JournalReverter::npcNamed(const QString& name) {
    std::optional<std::int32_t> found;
    // The NPCs hold their names as wire bytes, so the journal's name is converted once and
    // compared in that form.
    const std::string wire = TextToWire(name).bytes;
    for (const auto& npc : m_session.npcs()) {
        if (npc->NpcName != wire)
            continue;
        // Which of two namesakes the row was about, the journal cannot tell.
        if (found) {
            warn(tr("More than one NPC is named %1; nothing was reverted.").arg(name));
            return std::nullopt;
        }
        // The search goes on after a hit, because only a full pass shows that the name is unique.
        found = npc->NpcId;
    }
    if (!found)
        warn(tr("No NPC named %1 is on the NPC server now; nothing was reverted.").arg(name));
    return found;
}

// Starts a revert by asking for the current value. True means only that the question was queued:
// nothing has been changed yet, and the rest follows in answered and onAccepted. After false, a
// revert that was already pending is still in place, since m_pending is replaced only at the end.
bool JournalReverter::revert(const JournalEntry& entry) {
    if (!canRevert(entry))
        return false;
    const std::string target = TextToWire(entry.target).bytes;
    // The question describes the expected reply and the request is the message that brings it
    // about. Both are filled for each kind and have to agree, because answered accepts only a
    // reply whose question equals this one.
    JournalQuestion question;
    question.subject = target;
    Request request;
    switch (entry.kind) {
    case JournalKind::AccountEdit:
        question.reply = JournalReply::Account;
        request = {TargetServer::Game, TO_GAME_GET_ACCOUNT, target};
        break;
    case JournalKind::AttributesEdit:
        question.reply = JournalReply::Attributes;
        request = {TargetServer::Game, TO_GAME_GET_ACCOUNT_ATTRIBUTES,
                   EncodeAccountAttributesRequest(target)};
        break;
    case JournalKind::CommentsEdit:
        question.reply = JournalReply::Comments;
        request = {TargetServer::Game, TO_GAME_GET_COMMENTS, target};
        break;
    case JournalKind::BanEdit:
        question.reply = JournalReply::Ban;
        request = {TargetServer::Game, TO_GAME_GET_BAN, target};
        break;
    case JournalKind::RightsEdit:
        question.reply = JournalReply::Rights;
        request = {TargetServer::Game, TO_GAME_GET_RIGHTS, target};
        break;
    default: {
        question.reply = JournalReply::Text;
        // canRevert has already refused every kind that is neither handled above nor known to
        // ModeOf, so the optional holds a value here.
        question.mode = *ModeOf(entry.kind);
        switch (question.mode) {
        case EditorMode::ServerFlags:
            request = {TargetServer::Game, TO_GAME_GET_SERVER_FLAGS, {}};
            break;
        case EditorMode::ServerOptions:
            request = {TargetServer::Game, TO_GAME_GET_SERVER_OPTIONS, {}};
            break;
        case EditorMode::FolderConfiguration:
            request = {TargetServer::Game, TO_GAME_GET_FOLDER_CONFIG, {}};
            break;
        case EditorMode::NpcLevelList:
            request = {TargetServer::Npc, TO_NPC_GET_LEVEL_LIST, {}};
            break;
        case EditorMode::ClassScript:
            request = {TargetServer::Npc, TO_NPC_GET_CLASS, target};
            break;
        case EditorMode::WeaponScript:
            request = {TargetServer::Npc, TO_NPC_GET_WEAPON, target};
            break;
        default: {
            // The row names its NPC; the NPC server knows it by its number.
            if (!m_session.hasNpcConnection()) {
                warn(tr("The NPC server is not connected; nothing was reverted."));
                return false;
            }
            question.npcId = npcNamed(entry.target);
            if (!question.npcId)
                return false;
            // Script and flags are the two modes left at this point; both are asked for by NPC
            // number and differ only in the message id.
            request = {TargetServer::Npc,
                       question.mode == EditorMode::NpcScript ? TO_NPC_GET_NPC_SCRIPT : TO_NPC_GET_NPC_FLAGS,
                       EncodeNum3(*question.npcId)};
            break;
        }
        }
        // Only classes and weapons keep the target as their subject. An NPC is identified by npcId
        // and the server-wide texts need no name, so the subject is emptied for them; this same
        // question is later compared in answered and supplies the subject for the editor request.
        if (question.mode != EditorMode::ClassScript && question.mode != EditorMode::WeaponScript)
            question.subject.clear();
        break;
    }
    }
    // A question that could not be queued will get no answer, so the user is told now and no
    // pending revert is stored.
    if (m_session.askForJournal(question, request.server, request.id, request.payload) !=
        SendResult::Queued) {
        warn(request.server == TargetServer::Npc
                 ? tr("The NPC server is not connected; nothing was reverted.")
                 : tr("The game server is not connected; nothing was reverted."));
        return false;
    }
    // Replaces any earlier revert. The three empty fields are the current text, the attributes and
    // the weapon image, which answered fills in.
    m_pending = Pending{entry, question, {}, {}, {}};
    // Until the new answer is in, accepting a dialog still open from an earlier revert does
    // nothing, as onAccepted checks this flag.
    m_answered = false;
    // Starting a timer that is already running begins its interval anew, so a second revert gets
    // the full waiting time.
    m_answerTimeout.start();
    return true;
}

void JournalReverter::answered(const JournalQuestion& question, const JournalAnswer& answer) {
    // The answer to a revert given up on, or replaced by another, is nobody's.
    if (!m_pending || m_answered || !(m_pending->question == question))
        return;
    // From here on the user may take as long as they like; the time limit covers only the server's
    // answer.
    m_answerTimeout.stop();
    m_answered = true;
    CurrentValue current = ValueOf(answer);
    // Kept as well as shown: onAccepted journals this text as the value the revert replaced.
    m_pending->current = current.text;
    m_pending->currentAttributes = std::move(current.attributes);
    m_pending->weaponImage = std::move(current.weaponImage);
    // The note names what the before does not cover for three of the kinds; for the others it
    // stays empty and the dialog shows only its question.
    QString note;
    if (m_pending->entry.kind == JournalKind::AccountEdit)
        note = tr("A password the action set stays as it is: the journal never keeps one.");
    else if (m_pending->entry.kind == JournalKind::AttributesEdit)
        note = tr("Kills, deaths, online time and the other counts stay as they are now.");
    else if (m_pending->entry.kind == JournalKind::WeaponChanged)
        note = tr("The weapon keeps the image it has now.");
    // The comparison decides whether the dialog warns. If the after was "x=1" and the server now
    // says "x=2", changedSince is true and both differences appear.
    m_dialog->showRevert(m_pending->entry, m_pending->current,
                         !SameValue(m_pending->current, m_pending->entry.after.value_or(QString())), note);
}

// Builds the set message for the entry's kind from the before. Comments go out line by line, ban,
// rights, account and attributes texts are parsed back into values first, and the remaining kinds
// pass through the script editor's request builder. Each path that gives no request has already
// warned, so the caller just stops.
std::optional<JournalReverter::Request> JournalReverter::requestOfBefore(const Pending& pending) {
    const JournalEntry& entry = pending.entry;
    const std::string account = TextToWire(entry.target).bytes;
    const QString before = entry.before.value_or(QString());
    // This helper and the next both warn and hand back std::nullopt, so that one return statement
    // reports the problem and ends the method.
    const auto cannot = [this] {
        warn(tr("The value from before cannot be sent as it is; nothing was reverted."));
        return std::nullopt;
    };
    // The reasons are the editors' own, in their words.
    const auto refused = [this](const std::string& problem) {
        warn(QCoreApplication::translate("AccountProblems", problem.c_str()));
        return std::nullopt;
    };
    switch (entry.kind) {
    case JournalKind::CommentsEdit:
        return Request{TargetServer::Game, TO_GAME_SET_COMMENTS,
                       EncodeSetComments(account, WireLines(DifferenceLines(before)))};
    case JournalKind::BanEdit: {
        // An unparsable text gives no value, and nothing is sent rather than a ban guessed from
        // parts of it.
        const std::optional<BanValue> ban = BanFromText(before);
        if (!ban)
            return cannot();
        return Request{TargetServer::Game, TO_GAME_SET_BAN,
                       EncodeSetBan(account, ban->banned, WireLines(ban->reasons))};
    }
    case JournalKind::RightsEdit: {
        const std::optional<RightsValue> rights = RightsFromText(before);
        if (!rights)
            return cannot();
        const std::optional<std::string> payload = EncodeSetRights(
            account, rights->bits, TextToWire(rights->ipRange).bytes, WireLines(rights->folderRights));
        // The encoder can refuse too, even after the text has been parsed, so its result needs a
        // check of its own.
        if (!payload)
            return cannot();
        return Request{TargetServer::Game, TO_GAME_SET_RIGHTS, *payload};
    }
    case JournalKind::AccountEdit: {
        const std::optional<AccountValue> value = AccountFromText(before);
        if (!value)
            return cannot();
        // The account editor's own rules, over a form filled with the before; no password.
        AccountForm form;
        form.name = account;
        const std::array<std::pair<const QString*, std::string*>, 2> texts = {
            {{&value->email, &form.email}, {&value->adminWorlds, &form.adminWorlds}}};
        // Each pair ties a journal text to the form field it fills. A text that has no exact wire
        // form stops the revert here, before the field is written.
        for (const auto& [text, field] : texts) {
            const WireTextResult wire = TextToWire(*text);
            if (!wire.ok())
                return cannot();
            *field = wire.bytes;
        }
        form.adminLevel = std::to_string(value->adminLevel);
        form.banned = value->banned;
        form.loadOnly = value->loadOnly;
        form.banReasonLines = WireLines(value->banReason);
        AccountRecord record;
        // The record starts out empty and takes its values from the form, so the current account's
        // record plays no part in what is sent.
        TakeForm(record, form);
        if (const std::optional<std::string> problem = UnsendableAccount(record))
            return refused(*problem);
        return Request{TargetServer::Game, TO_GAME_SET_ACCOUNT, EncodeAccountRecord(record)};
    }
    case JournalKind::AttributesEdit: {
        const std::optional<AttributesValue> value = AttributesFromText(before);
        if (!value)
            return cannot();
        // The attributes editor's rules: the form over the stored attributes as they are now.
        AccountAttributes record = pending.currentAttributes;
        record.account = account;
        record.secondText = value->secondText;
        record.trailingText = value->trailingText;
        record.scriptFlags = value->scriptFlags;
        record.openedChests = value->openedChests;
        record.weapons = value->weapons;
        const ClientSettings defaults;
        // A temporary player serves to take the packed attribute text apart. The current
        // attributes are applied first and the old form values laid over them, then everything is
        // packed again; in the reverse order the current values would win.
        Player scratch(0, m_services.clock().UtcMillisecondsNow(), defaults);
        scratch.ApplyAttributes(record.attributeText, nullptr);
        // The C locale makes the journal's numbers read the same whatever language the user's
        // system is set to.
        TakeForm(scratch, value->form, QLocale::c());
        record.attributeText = EncodeStoredAttributes(scratch);
        // The single values are checked first and the finished record only if they pass, so the
        // user is told of one problem at a time.
        std::optional<std::string> problem = UnsendableValues(scratch);
        if (!problem)
            problem = UnsendableAttributes(record);
        if (problem)
            return refused(*problem);
        return Request{TargetServer::Game, TO_GAME_SET_ACCOUNT_ATTRIBUTES, EncodeAccountAttributes(record)};
    }
    default: {
        const WireTextResult text = TextToWire(before);
        if (!text.ok())
            return cannot();
        // The old text is sent under the subject and NPC number of the question that was asked,
        // with the image from the answer, so it goes to the same object whose current value the
        // user has just seen.
        const EditorSendOutcome outcome =
            BuildEditorRequest({*ModeOf(entry.kind), text.bytes, pending.question.subject,
                                pending.weaponImage, pending.question.npcId});
        // The outcome is a variant: a refusal brings its own wording for the user, a request can
        // be sent, and anything else ends in the general warning below.
        if (const auto* refusal = std::get_if<EditorRefusal>(&outcome)) {
            warn(TextFromWire(refusal->text));
            return std::nullopt;
        }
        const auto* request = std::get_if<EditorRequest>(&outcome);
        if (request == nullptr)
            return cannot();
        // The builder names the receiver in its own terms; this maps it to the session's, with the
        // game server for everything that is not the NPC server.
        return Request{request->peer == EditorPeer::Npc ? TargetServer::Npc : TargetServer::Game, request->id,
                       request->payload};
    }
    }
}

void JournalReverter::onAccepted() {
    if (!m_pending || !m_answered)
        return;
    // The copy has to come before reset(), which destroys the original. With m_pending empty from
    // here on, one acceptance can lead to one send at most, even if a warning below keeps the user
    // waiting.
    const Pending pending = *m_pending;
    m_pending.reset();
    const std::optional<Request> request = requestOfBefore(pending);
    if (!request)
        return;
    const JournalEntry& entry = pending.entry;
    const QString summary = tr("Reverted: %1 (%2)").arg(entry.summary, JournalKindCaption(entry.kind));
    // The session records the account editors' sends itself; the texts are the editor's to record.
    const bool sessionRecords = !ModeOf(entry.kind).has_value();
    // The mark has to be set before the send, because the session writes its journal row as part
    // of sending. It carries the summary and the value being replaced, which the session could not
    // work out from the message.
    if (sessionRecords)
        m_session.markNextSendAsRevert(summary, pending.current);
    const SendResult sent = request->server == TargetServer::Npc
                                ? m_session.SendToNpc(request->id, request->payload)
                                : m_session.SendToGame(request->id, request->payload);
    if (sent != SendResult::Queued) {
        // The mark was meant for this send alone. It is withdrawn with an empty summary, as
        // otherwise the next account edit would be journalled as a revert.
        if (sessionRecords)
            m_session.markNextSendAsRevert({});
        warn(tr("The revert could not be sent; nothing was reverted."));
        return;
    }
    // The new row has the value just replaced as its before and the restored one as its after.
    // With A restored over C it reads C to A, so the revert can itself be reverted.
    if (!sessionRecords)
        m_journal.record({entry.kind, entry.target, summary, pending.current, entry.before});
    // Emitted once the message is queued, which is not yet a confirmation from the server.
    emit reverted(entry);
}
