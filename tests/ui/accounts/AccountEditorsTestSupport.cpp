/*
 * Shared ground for the account window tests: layout checks that work on any window, the signal
 * wiring of the accounts list, and the fixture that logs a session in to a fake game server. The
 * layout checks show the window and let pending events run before they measure. SentSoFar sends a
 * numbered marker line and waits for it to arrive, which lets a test state that something was not
 * sent without sleeping.
 */
#include "AccountEditorsTestSupport.h"

#include "app/ProgramStart.h"
#include "protocol/ToGameIds.h"
#include "support/SessionOpening.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/players/PlayerListWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kWaitMs = 5000;
// Nothing the account windows send: a line the test sends itself to know the
// window's lines before it are in.
constexpr int kMarkerId = TO_GAME_GET_SERVER_FLAGS;

} // namespace

// GoogleTest finds this through argument-dependent lookup, so it has to stand in the namespace of
// QString, the global one.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void ShowLaidOut(QWidget& window) {
    // Layouts place the controls of shown windows only.
    window.show();
    // Pending layout and resize events are handled here; without this, geometry read right after
    // show could be out of date.
    QApplication::processEvents();
}

void ExpectControlsFit(QWidget& window) {
    // Taken before showing, since a window smaller than its layout's minimum is enlarged when it
    // is shown.
    const QSize made = window.size();
    ShowLaidOut(window);
    EXPECT_EQ(window.size(), made) << "the window had to grow to hold its controls";
    // The search goes through all levels, so controls inside a group box are found too, along with
    // inner parts that the test of the parent then leaves out.
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QWidget* holder = control->parentWidget();
        // The parts inside a line edit, a list or a combo box are theirs to place.
        const bool placed = holder == &window || qobject_cast<const QGroupBox*>(holder) != nullptr;
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        const bool kind = label != nullptr || button != nullptr || qobject_cast<const QLineEdit*>(control) != nullptr ||
                          qobject_cast<const QComboBox*>(control) != nullptr ||
                          qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
        if (!placed || !kind || control->isHidden())
            continue;
        const QString caption = label != nullptr ? label->text() : button != nullptr ? button->text() : QString();
        const std::string name = (control->metaObject()->className() + QStringLiteral(" ") + caption).toStdString();
        // A control's geometry is in its parent's coordinates, so it is compared with the holder's
        // own rect and not with the window's.
        EXPECT_TRUE(holder->rect().contains(control->geometry())) << name << " leaves its holder";
        // A wrapped label breaks its lines to fit, and needs the height of all of them.
        if (label != nullptr && !label->wordWrap()) {
            EXPECT_LE(control->sizeHint().width(), control->width()) << name << " is cut";
        }
        if (label != nullptr && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name << " loses a line";
        }
        // A push button's size hint has a least width of the style's; only its caption counts.
        if (button != nullptr) {
            // The "&" only marks the shortcut letter and takes no width: "&Apply" is measured as
            // "Apply", with 8 pixels added for the edges.
            const int needed = qobject_cast<const QPushButton*>(control) != nullptr
                                   ? control->fontMetrics().horizontalAdvance(QString(caption).remove('&')) + 8
                                   : control->sizeHint().width();
            EXPECT_LE(needed, control->width()) << name << " is cut";
        }
    }
}

void ExpectControlsFitAtLargerFont(QWidget& window) {
    QFont larger = window.font();
    // Needs a window font sized in points; pointSizeF is -1 for a font sized in pixels.
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    window.setFont(larger);
    // The layout takes the new font in and the window grows to hold what it needs.
    ShowLaidOut(window);
    SCOPED_TRACE("at a font 1.5 times the size");
    ExpectControlsFit(window);
}

void ExpectGrowsWithWindow(QWidget& window, const QWidget& control) {
    ShowLaidOut(window);
    const QSize before = control.size();
    // Both sides grow, and the control must gain in each; one that stretches only in width fails
    // the height check.
    window.resize(window.size() + QSize(100, 100));
    QApplication::processEvents();
    EXPECT_GT(control.width(), before.width()) << control.objectName().toStdString();
    EXPECT_GT(control.height(), before.height()) << control.objectName().toStdString();
}

void ConnectAccountsList(AccountsListWindow& list, AccountsQueryDialog& query, AccountEditor& editor,
                         PlayerListWindow& players) {
    QObject::connect(&list, &AccountsListWindow::accountsQueryRequested, &query, &AccountsQueryDialog::showQuery);
    QObject::connect(&list, &AccountsListWindow::newAccountRequested, &editor, &AccountEditor::showNewAccount);
    QObject::connect(&list, &AccountsListWindow::resetRequested, &players, &PlayerListWindow::confirmReset);
}

AccountEditorsTest::AccountEditorsTest() {
    settings.Nickname = "Keeper";
    context.gameSession = &session;
    context.mainWindow = &frame;
    // Comes after the pointers are set, so the session is connected with a context that already
    // has its session and main window.
    ConnectSession(context);
}

void AccountEditorsTest::StartSession() {
    OpenSession(session, settings, "127.0.0.1", game.port());
    // This line reaching the fake server shows that the login is through. A failed ASSERT leaves
    // only this function, so the test itself goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
}

std::vector<std::string> AccountEditorsTest::SentSoFar(int id) {
    // The number makes each marker unique, so a marker from an earlier call cannot end this wait
    // too soon.
    const std::string marker = "marker " + std::to_string(++m_markers);
    EXPECT_EQ(session.SendToGame(kMarkerId, marker), SendResult::Queued);
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const ReceivedLine& line : game.received)
                if (line.id == kMarkerId && line.payload == marker)
                    return true;
            return false;
        },
        kWaitMs);
    EXPECT_TRUE(arrived) << "the marker line never arrived";
    // Lines on one connection arrive in the order they were sent, so with the marker in, those
    // queued before it are in as well. The result goes back to the start of the test, not to the
    // previous call.
    std::vector<std::string> payloads;
    for (const ReceivedLine& line : game.received)
        if (line.id == id)
            payloads.push_back(line.payload);
    return payloads;
}
