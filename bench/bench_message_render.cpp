// A received private message shown in the read window's HTML view, offscreen, from the
// player's waiting lines to the painted view: 1 MB of the worst a hostile player can
// send (deep nesting, links, tags, a line with no break point) beside 1 MB of plain
// text through the very same window, in turns within one run.
//
// Goal: the worst hostile message within 3 times the plain one. Both pass the sanitizer
// and the QTextDocument's layout; what the markup adds must not be what freezes the client.

#include "QuietSession.h"
#include "WindowBenchMain.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/PlayerRoster.h"
#include "protocol/WireCodec.h"
#include "ui/common/UiServices.h"
#include "ui/messages/PrivateMessageWindow.h"

#include <QApplication>
#include <QTextBrowser>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMessageBytes = 1 << 20;
// What a typed message looks like: lines of a hundred bytes or so.
constexpr std::size_t kLineBytes = 100;

std::vector<std::string> Lines(std::string_view piece, std::size_t lineBytes) {
    std::vector<std::string> lines(1);
    std::size_t total = 0;
    while (total < kMessageBytes) {
        if (lines.back().size() >= lineBytes)
            lines.emplace_back();
        lines.back() += piece;
        total += piece.size();
    }
    return lines;
}

struct Variant {
    const char* name;
    std::vector<std::string> lines;
};

std::vector<Variant> Hostile() {
    constexpr std::size_t oneLine = kMessageBytes;
    return {
        {"nested tables", Lines("<table><tr><td>x", oneLine)},
        {"nested spans", Lines("<span>y", oneLine)},
        {"reopened formatting", Lines("<p><font color=red><b><i>z</p>", oneLine)},
        {"tiny elements", Lines("<b>a</b>", oneLine)},
        {"links", Lines("http://a.example/b www.c.example ", oneLine)},
        {"anchors", Lines("<a href=\"http://a.example/\">a</a>", oneLine)},
        {"one long word", Lines("wwwwwwwwwwwwwwww", oneLine)},
        {"tags on every line", Lines("<b><i>bold</i></b> ", kLineBytes)},
    };
}

class ReadWindow {
public:
    ReadWindow()
        : m_players(m_settings, m_clock, m_noSession),
          m_editors(m_settings, m_services, m_noSession, m_players, QString()),
          m_window(m_settings, m_services, m_noSession, m_players, QString(), m_editors, nullptr),
          m_player(1, 0, m_settings) {
        m_player.nickname = "Sender";
    }
    ~ReadWindow() { m_window.hide(); }
    ReadWindow(const ReadWindow&) = delete;
    ReadWindow& operator=(const ReadWindow&) = delete;

    double SecondsToShow(const std::vector<std::string>& lines) {
        m_player.pendingMessages = ToCommaList(lines);
        const auto start = std::chrono::steady_clock::now();
        m_window.showReceived(&m_player);
        if (m_window.browser() != nullptr)
            m_window.browser()->viewport()->repaint();
        QApplication::processEvents();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        return spent.count();
    }

private:
    ClientSettings m_settings;
    SystemClock m_clock;
    QtUiServices m_services{m_clock};
    NoSession m_noSession;
    PlayerRoster m_players;
    MessageEditors m_editors;
    PrivateMessageWindow m_window;
    Player m_player;
};

void BM_MessageRender(benchmark::State& state) {
    const std::vector<Variant> variants = Hostile();
    const Variant plain{"plain", Lines("the quick brown fox jumps over the lazy dog ", kLineBytes)};
    const Variant& variant = state.range(0) < 0 ? plain : variants.at(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ReadWindow window;
        state.SetIterationTime(window.SecondsToShow(variant.lines));
    }
    state.SetLabel(variant.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(kMessageBytes * state.iterations()));
}
BENCHMARK(BM_MessageRender)->DenseRange(-1, 7)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Each hostile message and the plain one in turns; "ratio" is the slowest hostile
// message's time over the plain one's.
void BM_WorstHostileOverPlain(benchmark::State& state) {
    const std::vector<Variant> variants = Hostile();
    const std::vector<std::string> plain = Lines("the quick brown fox jumps over the lazy dog ", kLineBytes);
    std::vector<double> hostileSeconds(variants.size());
    double plainSeconds = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < variants.size(); ++i) {
            ReadWindow plainWindow;
            plainSeconds += plainWindow.SecondsToShow(plain) / static_cast<double>(variants.size());
            ReadWindow hostileWindow;
            hostileSeconds[i] += hostileWindow.SecondsToShow(variants[i].lines);
        }
    }
    const auto worst = std::max_element(hostileSeconds.begin(), hostileSeconds.end());
    state.SetLabel(variants[static_cast<std::size_t>(worst - hostileSeconds.begin())].name);
    state.counters["ratio"] = *worst / plainSeconds;
}
BENCHMARK(BM_WorstHostileOverPlain)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowsWithRatios(
        argc, argv,
        {
            {"BM_WorstHostileOverPlain", "private message render, worst hostile 1 MB / plain 1 MB", 3.0},
        });
}
