#pragma once

// Wrapping views of server text wrap at word boundaries only. Qt's default mode, which
// falls back to breaking anywhere, lays out a long line without a break point in time
// that grows with its square (seconds for 200,000 characters); at words only, such a
// line runs on to the right and costs time in proportion to its length.

class QPlainTextEdit;
class QTextEdit;

void WrapAtWordsOnly(QTextEdit& view);
void WrapAtWordsOnly(QPlainTextEdit& view);
