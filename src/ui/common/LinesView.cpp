/*
 * Comma lists from the wire become editor text with one item per line, and edited text becomes
 * lines of bytes again. For the way back, RawLines reads the editor and LinesForSending converts
 * and splits what it is given.
 */
#include "ui/common/LinesView.h"

#include "protocol/AccountEditorMessages.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/TextWrapping.h"

#include <QPlainTextEdit>
#include <QTextDocument>

QPlainTextEdit* MakeLinesView(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    WrapAtWordsOnly(*view);
    // With wrapping at words only, a long unbroken line runs past the right edge and is reached by
    // this bar.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

void ShowCommaList(QPlainTextEdit& view, std::string_view commaList) {
    view.setPlainText(TextFromWire(CommaListAsLines(commaList)));
}

QString RawLines(const QTextDocument& document) {
    QString text = document.toRawText();
    // Raw text separates blocks with U+2029 and soft breaks with U+2028, so blocks "a" and "b"
    // come out as "a\nb".
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QString RawLines(const QPlainTextEdit& view) {
    return RawLines(*view.document());
}

std::optional<std::vector<std::string>> LinesForSending(UiServices& services, QWidget* parent, const QString& text) {
    const std::optional<std::string> bytes = TextForSending(services, parent, text);
    // TextForSending has already shown the box.
    if (!bytes)
        return std::nullopt;
    return EditorLines(*bytes);
}
