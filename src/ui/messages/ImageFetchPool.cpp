#include "ui/messages/ImageFetchPool.h"

#include "core/FileLimit.h"

#include <QNetworkAccessManager>

ImageFetchPool::ImageFetchPool(QObject* parent)
    : QObject(parent), roomForSocket([] { return RoomForAnotherFile(kFileReserve); }) {}

ImageFetchPool& ImageFetchPool::Shared() {
    // Made on the first message with images and kept for the run; its network manager's
    // thread is shared by every view instead of one each.
    static ImageFetchPool* pool = new ImageFetchPool;
    return *pool;
}

ImageFetchPool::Turn ImageFetchPool::Take() {
    if (m_inFlight >= kMaxInFlight)
        return Turn::Busy;
    if (!roomForSocket())
        return Turn::NoFiles;
    ++m_inFlight;
    return Turn::Granted;
}

void ImageFetchPool::Release() {
    if (m_inFlight > 0)
        --m_inFlight;
    emit turnFreed();
}

QNetworkAccessManager& ImageFetchPool::network() {
    if (m_network == nullptr)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}
