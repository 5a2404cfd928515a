#pragma once

// The web-image fetches of every message view together: one network manager, a bound on
// the fetches in flight for the whole program, and a reserve of file descriptors that a
// fetch may never take, so that a storm of images cannot starve a history write.

#include <QObject>
#include <functional>

class QNetworkAccessManager;

class ImageFetchPool final : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxInFlight = 8;
    // Descriptors left for histories, settings, windows and the servers' connections.
    static constexpr int kFileReserve = 64;

    explicit ImageFetchPool(QObject* parent = nullptr);
    // The views' pool when none is given.
    static ImageFetchPool& Shared();

    enum class Turn { Granted, Busy, NoFiles };
    // Granted counts one fetch in flight until Release; Busy: wait for turnFreed; NoFiles:
    // refused, the image is not shown.
    Turn Take();
    void Release();
    int inFlight() const { return m_inFlight; }
    QNetworkAccessManager& network();

    // Whether one more socket leaves the reserve free; tests replace it.
    std::function<bool()> roomForSocket;

signals:
    void turnFreed();

private:
    QNetworkAccessManager* m_network = nullptr;
    int m_inFlight = 0;
};
