/*
 * Gives the account window tests a main window connected to a fake game server, and a layout check
 * for their forms. A test that looks at sent lines calls StartSession first and then SentSoFar,
 * which sends a marker and waits for it, so that the result does not depend on timing.
 */
#include "app/ProgramStart.h"
#include "AccountEditorsTestSupport.h"

#include "protocol/ToGameIds.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// An upper bound: the waits end as soon as their condition holds, so just a failing test takes
// this long.
constexpr int kWaitMs = 5000;
// Nothing the account windows send: a line the test sends itself to know the
// window's lines before it are in.
constexpr int kMarkerId = TO_GAME_GET_SERVER_FLAGS;

} // namespace

// Google Test looks for PrintTo in the namespace of the printed type, here the global one, so this
// has to stay outside the unnamed namespace. It makes failures show the text itself.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void ExpectControlsFit(const QWidget& window) {
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QWidget* holder = control->parentWidget();
        // The parts inside a line edit, a list or a combo box are theirs to place.
        const bool placed = holder == &window || qobject_cast<const QGroupBox*>(holder) != nullptr;
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        const bool kind = label != nullptr || button != nullptr || qobject_cast<const QLineEdit*>(control) != nullptr ||
                          qobject_cast<const QComboBox*>(control) != nullptr ||
                          qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
        // isHidden is asked and not isVisible, because the children of a window that has not been
        // shown are not visible yet, though they do not count as hidden. With isVisible such a
        // window would pass without a single check.
        if (!placed || !kind || control->isHidden())
            continue;
        const QString caption = label != nullptr ? label->text() : button != nullptr ? button->text() : QString();
        const std::string name = (control->metaObject()->className() + QStringLiteral(" ") + caption).toStdString();
        // A control's geometry is given in its holder's coordinates, the same ones rect() uses, so
        // the two can be compared directly.
        EXPECT_TRUE(holder->rect().contains(control->geometry())) << name << " leaves its holder";
        // A wrapped label breaks its lines to fit.
        if (label != nullptr && !label->wordWrap()) {
            EXPECT_LE(control->sizeHint().width(), control->width()) << name << " is cut";
        }
        // A push button's size hint has a least width of the style's; only its caption counts.
        if (button != nullptr) {
            // The ampersand marks the shortcut letter and is not drawn: "&Close" is measured as
            // "Close" plus 8 pixels. Check boxes and other buttons keep the size hint, which
            // includes their indicator.
            const int needed = qobject_cast<const QPushButton*>(control) != nullptr
                                   ? control->fontMetrics().horizontalAdvance(QString(caption).remove('&')) + 8
                                   : control->sizeHint().width();
            EXPECT_LE(needed, control->width()) << name << " is cut";
        }
    }
}

AccountEditorsTest::AccountEditorsTest() {
    settings.Nickname = "Keeper";
    context.remoteFrame = &frame;
    ConnectMainWindow(context);
}

void AccountEditorsTest::StartSession() {
    frame.connectGameServer("127.0.0.1", game.port());
    // The arrival of this line is taken as the sign that the login is through. A failed ASSERT
    // leaves just this method, and the calling test runs on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
}

std::vector<std::string> AccountEditorsTest::SentSoFar(int id) {
    // The number makes each marker new, so one from an earlier call cannot end the wait too soon.
    const std::string marker = "marker " + std::to_string(++m_markers);
    frame.SendToGame(kMarkerId, marker);
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const ReceivedLine& line : game.received)
                if (line.id == kMarkerId && line.payload == marker)
                    return true;
            return false;
        },
        kWaitMs);
    EXPECT_TRUE(arrived) << "the marker line never arrived";
    std::vector<std::string> payloads;
    // The result covers the session from its start, not from the last call, so callers compare
    // counts or look at the last entry. Asking for kMarkerId would return the markers as well.
    for (const ReceivedLine& line : game.received)
        if (line.id == id)
            payloads.push_back(line.payload);
    return payloads;
}
