/*
 * Both overloads set the same mode, as the two classes share no such setter.
 */
#include "ui/common/TextWrapping.h"

#include <QPlainTextEdit>
#include <QTextEdit>

void WrapAtWordsOnly(QTextEdit& view) { view.setWordWrapMode(QTextOption::WordWrap); }

void WrapAtWordsOnly(QPlainTextEdit& view) { view.setWordWrapMode(QTextOption::WordWrap); }
