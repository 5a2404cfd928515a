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

    // Shows the note in front and lets the event loop run until it has painted itself,
    // so it is on screen before a step that keeps the loop busy. Bounded: a platform
    // that never paints (or a hidden desktop) costs at most timeoutMs.
    void ShowUntilPainted(int timeoutMs);

    QWidget* Panel1;
    QLabel* Label1;
    // Set each time the note paints itself.
    bool Painted = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The loop of a running ShowUntilPainted, ended by the first paint.
    QEventLoop* m_waitLoop = nullptr;
};
