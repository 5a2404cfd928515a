#include "ui/journal/JournalReverter.h"

#include "core/JournalValues.h"
#include "core/TextDifference.h"
#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/EditorRequest.h"
#include "protocol/ToGameIds.h"
#include "session/GameSession.h"
#include "ui/common/DifferenceView.h"
#include "ui/common/UiServices.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAnswerMilliseconds = 15'000;

std::optional<EditorMode> ModeOf(JournalKind kind) {
    switch (kind) {
    case JournalKind::ServerFlags:
        return EditorMode::ServerFlags;
    case JournalKind::ServerOptions:
        return EditorMode::ServerOptions;
    case JournalKind::FolderConfiguration:
        return EditorMode::FolderConfiguration;
    default:
        return std::nullopt;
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

void RevertDialog::showRevert(const JournalEntry& entry, const QString& current, bool changedSince) {
    m_question->setText(
        changedSince ? tr("Someone has changed this since the action. Overwrite the value it has now with "
                          "the one from before the action?")
                     : tr("Send the value from before the action to the server?"));
    m_sinceTitle->setVisible(changedSince);
    m_since->setVisible(changedSince);
    if (changedSince)
        m_since->showDifference(entry.after.value_or(QString()), current, tr("After the action"), tr("Now"));
    m_revert->showDifference(current, entry.before.value_or(QString()), tr("Now"), tr("After the revert"));
    open();
}

JournalReverter::JournalReverter(GameSession& session, ActionJournal& journal, UiServices& services,
                                 QWidget* dialogParent)
    : QObject(dialogParent), m_session(session), m_journal(journal), m_services(services),
      m_dialog(new RevertDialog(dialogParent)) {
    m_answerTimeout.setSingleShot(true);
    m_answerTimeout.setInterval(kAnswerMilliseconds);
    connect(&m_answerTimeout, &QTimer::timeout, this, [this] {
        if (!m_pending)
            return;
        m_pending.reset();
        m_services.ShowMessageBox(m_dialog->parentWidget(), tr("Warning"),
                                  tr("The server did not say what the value is now; nothing was reverted."),
                                  BoxIcon::Warning);
    });
    connect(m_dialog, &QDialog::accepted, this, &JournalReverter::onAccepted);
    connect(m_dialog, &QDialog::rejected, this, [this] { m_pending.reset(); });
    const auto matching = [this](JournalKind kind, const std::string& account) {
        return m_pending && m_pending->kind == kind && m_pending->target == TextFromWire(account);
    };
    connect(&m_session, &GameSession::commentsReceived, this,
            [this, matching](const FromGame::Comments& message) {
                if (matching(JournalKind::CommentsEdit, message.account))
                    answered(LinesText(CommaListLines(message.comments)));
            });
    connect(&m_session, &GameSession::banReceived, this, [this, matching](const FromGame::Ban& message) {
        if (matching(JournalKind::BanEdit, message.account))
            answered(BanText({message.banned, CommaListLines(message.reason)}));
    });
    connect(&m_session, &GameSession::rightsReceived, this,
            [this, matching](const FromGame::Rights& message) {
                if (matching(JournalKind::RightsEdit, message.account))
                    answered(RightsText({message.rightBits & 0xFFFFF, TextFromWire(message.ipRange),
                                         CommaListLines(message.folderRights)}));
            });
    connect(&m_session, &GameSession::textReceived, this,
            [this](EditorMode mode, const std::vector<std::string>& lines, const ServerNpc*,
                   const std::string&, const std::string&) {
                if (m_pending && ModeOf(m_pending->kind) == mode)
                    answered(TextFromWire(EditorText(lines)));
            });
}

JournalReverter::~JournalReverter() {
    // Without a parent window the dialog is this object's own.
    if (m_dialog->parentWidget() == nullptr)
        delete m_dialog;
}

bool JournalReverter::canRevert(const JournalEntry& entry) {
    if (!entry.before || !entry.after)
        return false;
    switch (entry.kind) {
    case JournalKind::CommentsEdit:
    case JournalKind::BanEdit:
    case JournalKind::RightsEdit:
        return !entry.target.isEmpty();
    default:
        return ModeOf(entry.kind).has_value();
    }
}

bool JournalReverter::revert(const JournalEntry& entry) {
    if (!canRevert(entry))
        return false;
    const std::string account = TextToWire(entry.target).bytes;
    int request = 0;
    std::string payload;
    switch (entry.kind) {
    case JournalKind::CommentsEdit:
        request = TO_GAME_GET_COMMENTS;
        payload = account;
        break;
    case JournalKind::BanEdit:
        request = TO_GAME_GET_BAN;
        payload = account;
        break;
    case JournalKind::RightsEdit:
        request = TO_GAME_GET_RIGHTS;
        payload = account;
        break;
    case JournalKind::ServerFlags:
        request = TO_GAME_GET_SERVER_FLAGS;
        break;
    case JournalKind::ServerOptions:
        request = TO_GAME_GET_SERVER_OPTIONS;
        break;
    default:
        request = TO_GAME_GET_FOLDER_CONFIG;
        break;
    }
    if (m_session.SendToGame(request, payload) != SendResult::Queued) {
        m_services.ShowMessageBox(m_dialog->parentWidget(), tr("Warning"),
                                  tr("The game server is not connected; nothing was reverted."),
                                  BoxIcon::Warning);
        return false;
    }
    m_pending = entry;
    m_answerTimeout.start();
    return true;
}

void JournalReverter::answered(const QString& current) {
    m_answerTimeout.stop();
    m_current = current;
    m_dialog->showRevert(*m_pending, current, !SameValue(current, m_pending->after.value_or(QString())));
}

std::optional<std::string> JournalReverter::payloadOfBefore(int& id) const {
    const JournalEntry& entry = *m_pending;
    const std::string account = TextToWire(entry.target).bytes;
    const QString before = entry.before.value_or(QString());
    switch (entry.kind) {
    case JournalKind::CommentsEdit:
        id = TO_GAME_SET_COMMENTS;
        return EncodeSetComments(account, WireLines(LinesFromText(before)));
    case JournalKind::BanEdit: {
        const std::optional<BanValue> ban = BanFromText(before);
        if (!ban)
            return std::nullopt;
        id = TO_GAME_SET_BAN;
        return EncodeSetBan(account, ban->banned, WireLines(ban->reasons));
    }
    case JournalKind::RightsEdit: {
        const std::optional<RightsValue> rights = RightsFromText(before);
        if (!rights)
            return std::nullopt;
        id = TO_GAME_SET_RIGHTS;
        return EncodeSetRights(account, rights->bits, TextToWire(rights->ipRange).bytes,
                               WireLines(rights->folderRights));
    }
    default: {
        const WireTextResult text = TextToWire(before);
        if (!text.ok())
            return std::nullopt;
        const EditorSendOutcome outcome =
            BuildEditorRequest({*ModeOf(entry.kind), text.bytes, {}, {}, std::nullopt});
        const auto* request = std::get_if<EditorRequest>(&outcome);
        if (request == nullptr)
            return std::nullopt;
        id = request->id;
        return request->payload;
    }
    }
}

void JournalReverter::onAccepted() {
    if (!m_pending)
        return;
    int id = 0;
    const std::optional<std::string> payload = payloadOfBefore(id);
    const JournalEntry entry = *m_pending;
    m_pending.reset();
    if (!payload) {
        m_services.ShowMessageBox(m_dialog->parentWidget(), tr("Warning"),
                                  tr("The value from before cannot be sent as it is; nothing was reverted."),
                                  BoxIcon::Warning);
        return;
    }
    const QString summary = tr("Reverted: %1 (%2)").arg(entry.summary, JournalKindCaption(entry.kind));
    // The session records the account editors' sends itself; the texts are the editor's to record.
    const bool sessionRecords = !ModeOf(entry.kind).has_value();
    if (sessionRecords)
        m_session.markNextSendAsRevert(summary);
    if (m_session.SendToGame(id, *payload) != SendResult::Queued) {
        if (sessionRecords)
            m_session.markNextSendAsRevert({});
        m_services.ShowMessageBox(m_dialog->parentWidget(), tr("Warning"),
                                  tr("The revert could not be sent; nothing was reverted."),
                                  BoxIcon::Warning);
        return;
    }
    if (!sessionRecords)
        m_journal.record({JournalKind::Revert, entry.target, summary, m_current, entry.before});
    emit reverted(entry);
}
