#pragma once

// The text document of every view that shows a message's HTML. It loads nothing by itself:
// no local file, no data: address, no style sheet. With images allowed it fetches web
// images in the background, each bounded in bytes and by a hard deadline, a few at a time,
// and shows each when it arrives, within a memory budget for the message's images.

#include <QHash>
#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <deque>

class ImageFetchPool;
class QNetworkReply;

class MessageDocument final : public QTextDocument {
    Q_OBJECT

public:
    static constexpr qint64 kMaxImageBytes = 2 * 1024 * 1024;
    static constexpr int kMaxImageSide = 4096;
    // Larger images are scaled down to this before they are kept: no message view is wider.
    static constexpr int kMaxShownSide = 2048;
    static constexpr int kFetchTimeoutMs = 10'000;
    // What a reply may hold unread, so a peer cannot make the network thread buffer for us.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;
    // Decoded pixels of one message's images together.
    static constexpr qint64 kImageBudgetBytes = 64 * 1024 * 1024;
    // One image as its format decodes it, before it is converted and scaled: decoding
    // happens one image at a time, so this is all it adds to the budget.
    static constexpr qint64 kMaxDecodeBytes = 64 * 1024 * 1024;
    static constexpr int kMaxImagesPerMessage = 16;
    static constexpr int kMaxFetchesPerMessage = 4;

    // pool: null for the program's shared one.
    explicit MessageDocument(QObject* parent, ImageFetchPool* pool = nullptr);
    ~MessageDocument() override;
    // A new message is about to be shown: its images may be fetched, once each. Fetches
    // of the message before are ended and its images dropped.
    void BeginMessage(bool imagesAllowed);

    // From the request to the end, whatever arrives meanwhile; tests shorten it.
    int fetchDeadlineMs = kFetchTimeoutMs;
    // Decoded bytes the message's shown images hold.
    qint64 imageBytesHeld() const { return m_imageBytes; }
    int fetchesInFlight() const { return static_cast<int>(m_inFlight.size()); }

signals:
    // An image was fetched and shown, or could not be; for anyone who waits for it.
    void imageFetchFinished(const QUrl& url, bool shown);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void StartWaitingFetches();
    void Fetch(const QUrl& url);
    void OnFetched(QNetworkReply* reply, const QUrl& url, const QByteArray& data);
    // Decoded, scaled and in 32 bits, or null when it is refused.
    QImage Decode(const QByteArray& data) const;
    void NotShown(const QUrl& url);
    // The images that will not be shown get the words instead, once the layout is done.
    void ReplaceRefusedImages();
    void AbortFetches();

    ImageFetchPool& m_pool;
    bool m_imagesAllowed = false;
    // Every address asked for once: a failed one is not fetched again at each layout.
    QSet<QUrl> m_requested;
    std::deque<QUrl> m_waiting;
    QHash<QNetworkReply*, QUrl> m_inFlight;
    QSet<QUrl> m_refused;
    bool m_replaceQueued = false;
    qint64 m_imageBytes = 0;
};
