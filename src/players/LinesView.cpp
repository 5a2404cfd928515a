#include "players/LinesView.h"

#include "players/AccountEditorMessages.h"

#include <QPlainTextEdit>

QString Latin1Text(const std::string& bytes) {
    return QString::fromLatin1(bytes);
}

std::string TypedBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

QPlainTextEdit* MakeLinesView(QWidget* parent, const QRect& geometry) {
    auto* view = new QPlainTextEdit(parent);
    view->setGeometry(geometry);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

void ShowCommaList(QPlainTextEdit& view, std::string_view commaList) {
    view.setPlainText(QString::fromLatin1(CommaListAsLines(commaList)));
}

std::vector<std::string> ViewLines(const QPlainTextEdit& view) {
    const QByteArray text = view.toPlainText().toLatin1();
    return EditorLines(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}
