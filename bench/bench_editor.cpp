// One typed character at the end of a 900 KB script in the text editor window, shown
// (offscreen) and painted, beside the same keystroke in a bare QScintilla editor with
// the same lexer, the same font, the same text and the same size, in the same loop.
// The floor is what the editing component itself costs for a keystroke (the key, the
// restyling of the changed line, the paint); what the window adds on every change (its
// status bar, its title, its margins) must stay small beside it.
//
// Goal: at most 1.5.

#include "SideBySide.h"
#include "WindowBenchMain.h"
#include "core/NpcRoster.h"
#include "core/ScriptKeywords.h"
#include "core/ServerSenders.h"
#include "protocol/EditorMode.h"
#include "support/FakeUiServices.h"
#include "ui/files/TextEditorWindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kScriptBytes = 900'000;

class NoServers final : public GameSender, public NpcSender {
public:
    SendResult SendToGame(int, std::string_view) override { return SendResult::NotConnected; }
    SendResult SendToNpc(int, std::string_view) override { return SendResult::NotConnected; }
};

class ScriptLexer final : public QsciLexerCPP {
public:
    explicit ScriptLexer(QObject* parent) : QsciLexerCPP(parent) {}
    const char* keywords(int set) const override { return set == 1 ? ScriptKeywordList() : nullptr; }
};

std::vector<std::string> ScriptLines() {
    std::vector<std::string> lines;
    std::size_t bytes = 0;
    for (int number = 0; bytes < kScriptBytes; ++number) {
        std::string line = number % 3 == 0   ? "if (playerenters) { message Welcome to the cave " + std::to_string(number) + "; }"
                           : number % 3 == 1 ? "  // guard " + std::to_string(number) + " walks the north wall"
                                             : "  for (i = 0; i < " + std::to_string(number % 40) + "; i++) setx(x + 1);";
        bytes += line.size() + 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

QString JoinedText(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines)
        text += QString::fromLatin1(line) + u'\n';
    return text;
}

// A key as the user types it, and what the screen shows afterwards.
void TypeAndPaint(QsciScintilla& editor) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&editor, &press);
    QApplication::sendEvent(&editor, &release);
    QApplication::processEvents();
    editor.viewport()->repaint();
}

void BM_EditorKeystrokeOverBareEditor(benchmark::State& state) {
    const std::vector<std::string> lines = ScriptLines();
    NoServers servers;
    FakeUiServices services;
    const NpcRoster npcs;
    TextEditorWindow window(servers, servers, services, npcs);
    window.showText(EditorMode::ClassScript, &lines, nullptr, {}, "bench");
    QsciScintilla& ours = *window.textEdit();

    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QsciScintilla bare;
    bare.setUtf8(true);
    auto* lexer = new ScriptLexer(&bare);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    bare.setLexer(lexer);
    bare.setText(JoinedText(lines));
    bare.resize(ours.size());
    bare.show();
    for (QsciScintilla* editor : {&ours, &bare}) {
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor->setFocus();
        QApplication::processEvents();
        editor->viewport()->repaint();
    }
    MeasureSideBySide(
        state, 1, [&] { TypeAndPaint(ours); }, [&] { TypeAndPaint(bare); });
}
BENCHMARK(BM_EditorKeystrokeOverBareEditor)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowsWithRatios(
        argc, argv,
        {{"BM_EditorKeystrokeOverBareEditor",
          "editor keystroke at the end of 900 KB / bare QScintilla, same lexer", 1.5}});
}
