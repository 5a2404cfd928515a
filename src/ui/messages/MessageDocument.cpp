#include "ui/messages/MessageDocument.h"

#include "ui/messages/ImageFetchPool.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

bool IsWebAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

QSize ShownSize(QSize size) {
    if (size.width() > MessageDocument::kMaxShownSide || size.height() > MessageDocument::kMaxShownSide)
        size.scale(MessageDocument::kMaxShownSide, MessageDocument::kMaxShownSide, Qt::KeepAspectRatio);
    return size;
}

} // namespace

MessageDocument::MessageDocument(QObject* parent, ImageFetchPool* pool)
    : QTextDocument(parent), m_pool(pool != nullptr ? *pool : ImageFetchPool::Shared()) {
    setUndoRedoEnabled(false);
    connect(&m_pool, &ImageFetchPool::turnFreed, this, &MessageDocument::StartWaitingFetches);
}

MessageDocument::~MessageDocument() {
    AbortFetches();
}

void MessageDocument::BeginMessage(bool imagesAllowed) {
    AbortFetches();
    // Drops the images of the message before, and their memory with them.
    clear();
    m_imagesAllowed = imagesAllowed;
    m_requested.clear();
    m_waiting.clear();
    m_refused.clear();
    m_imageBytes = 0;
}

void MessageDocument::AbortFetches() {
    // Each freed turn may start the next waiting fetch at once; none of this message's.
    m_waiting.clear();
    const QList<QNetworkReply*> replies = m_inFlight.keys();
    m_inFlight.clear();
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        m_pool.Release();
    }
}

QVariant MessageDocument::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource && m_imagesAllowed && IsWebAddress(name) &&
        !m_requested.contains(name)) {
        m_requested.insert(name);
        if (m_requested.size() > kMaxImagesPerMessage) {
            NotShown(name);
        } else {
            m_waiting.push_back(name);
            // Not from inside the layout that asks: a refusal changes the QTextDocument being laid out.
            QTimer::singleShot(0, this, &MessageDocument::StartWaitingFetches);
        }
    }
    // Never a null value: Qt would then read the file or the data: address itself.
    return QVariant(QByteArray());
}

void MessageDocument::StartWaitingFetches() {
    while (!m_waiting.empty() && m_inFlight.size() < kMaxFetchesPerMessage) {
        const ImageFetchPool::Turn turn = m_pool.Take();
        if (turn == ImageFetchPool::Turn::Busy)
            return;
        const QUrl url = m_waiting.front();
        m_waiting.pop_front();
        if (turn == ImageFetchPool::Turn::NoFiles)
            NotShown(url);
        else
            Fetch(url);
    }
}

void MessageDocument::Fetch(const QUrl& url) {
    QNetworkRequest request(url);
    request.setTransferTimeout(fetchDeadlineMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // An idle kept-alive connection would hold its socket long after the image came.
    request.setRawHeader("Connection", "close");
    QNetworkReply* reply = m_pool.network().get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    m_inFlight.insert(reply, url);
    const auto data = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (IsWebAddress(target))
            emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, data] {
        data->append(reply->read(kMaxImageBytes + 1 - data->size()));
        if (data->size() > kMaxImageBytes)
            reply->abort();
    });
    // A body that trickles in never lets an inactivity timer run out.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(fetchDeadlineMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, data] {
        if (m_inFlight.remove(reply) == 0)
            return;
        reply->deleteLater();
        OnFetched(reply, url, *data);
        m_pool.Release();
    });
}

QImage MessageDocument::Decode(const QByteArray& data) const {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return {};
    // A format the header does not name may be the deepest there is.
    const int bitsPerPixel = reader.imageFormat() == QImage::Format_Invalid
                                 ? 128
                                 : QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    const qint64 decodedBytes = qint64(size.width()) * size.height() * bitsPerPixel / 8;
    const QSize shown = ShownSize(size);
    // Both checked before decoding: an image that does not fit costs no memory at all.
    if (decodedBytes > kMaxDecodeBytes ||
        m_imageBytes + qint64(shown.width()) * shown.height() * 4 > kImageBudgetBytes)
        return {};
    // Read whole and scaled afterwards: the readers' own scaling keeps more in memory at once.
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return {};
    // A 16-bit or float image would hold two to four times what it shows.
    if (image.depth() != 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (shown != size)
        image = image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void MessageDocument::OnFetched(QNetworkReply* reply, const QUrl& url, const QByteArray& data) {
    QImage image;
    if (reply->error() == QNetworkReply::NoError && data.size() <= kMaxImageBytes)
        image = Decode(data);
    const bool shown = !image.isNull();
    if (shown) {
        m_imageBytes += image.sizeInBytes();
        addResource(QTextDocument::ImageResource, url, image);
        markContentsDirty(0, characterCount());
        emit imageFetchFinished(url, true);
    } else {
        NotShown(url);
    }
    StartWaitingFetches();
}

void MessageDocument::NotShown(const QUrl& url) {
    m_refused.insert(url);
    if (!m_replaceQueued) {
        m_replaceQueued = true;
        QTimer::singleShot(0, this, &MessageDocument::ReplaceRefusedImages);
    }
    emit imageFetchFinished(url, false);
}

void MessageDocument::ReplaceRefusedImages() {
    m_replaceQueued = false;
    struct Place {
        int position;
        int length;
    };
    std::vector<Place> places;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat() && m_refused.contains(QUrl(format.toImageFormat().name())))
                places.push_back({fragment.fragment().position(), fragment.fragment().length()});
        }
    }
    // From the end, so that the places before stay where they are.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        QTextCursor cursor(this);
        cursor.setPosition(place->position);
        cursor.setPosition(place->position + place->length, QTextCursor::KeepAnchor);
        cursor.insertText(tr("[image not shown]"), QTextCharFormat());
    }
}
