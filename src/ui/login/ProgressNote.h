#pragma once

// The small always-on-top note that tells the user what a slow step is doing.

#include <QWidget>

class QEventLoop;
class QLabel;
class QPaintEvent;

class ProgressNote final : public QWidget {
    Q_OBJECT

public:
    explicit ProgressNote(QWidget* parent = nullptr);

    // Caption and text, then in front until painted, as a step that may keep the loop
    // busy begins.
    void showProgress(const QString& caption, const QString& text);
    void setText(const QString& text);
    QString text() const;

    // Shows the note in front and lets the event loop run until it has painted itself,
    // so it is on screen before a step that keeps the loop busy. Bounded: a platform
    // that never paints (or a hidden desktop) costs at most timeoutMs.
    void showUntilPainted(int timeoutMs);
    // Set each time the note paints itself, cleared by showUntilPainted.
    bool painted() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_textLabel;
    bool m_painted = false;
    // The loop of a running showUntilPainted, ended by the first paint.
    QEventLoop* m_waitLoop = nullptr;
};
