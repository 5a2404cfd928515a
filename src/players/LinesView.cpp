/*
 * Builds the scrolling text views of the editors and converts between their text and lists of
 * lines. Comma lists are split into lines before display, and typed text becomes bytes before it
 * is split for sending.
 */
#include "players/LinesView.h"

#include "app/InputFeedback.h"
#include "app/TextWrapping.h"
#include "players/AccountEditorMessages.h"

#include <QPlainTextEdit>

QPlainTextEdit* MakeLinesView(QWidget* parent, const QRect& geometry) {
    auto* view = new QPlainTextEdit(parent);
    view->setGeometry(geometry);
    WrapAtWordsOnly(*view);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

void ShowCommaList(QPlainTextEdit& view, std::string_view commaList) {
    view.setPlainText(TextFromWire(CommaListAsLines(commaList)));
}

std::optional<std::vector<std::string>> LinesForSending(UiServices& services, QWidget* parent, const QString& text) {
    const std::optional<std::string> bytes = TextForSending(services, parent, text);
    // No value means TextForSending gave no bytes; callers must keep that apart from a list of
    // lines.
    if (!bytes)
        return std::nullopt;
    return EditorLines(*bytes);
}
