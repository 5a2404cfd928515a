#pragma once

// The text document of every view that shows a message's HTML. It loads nothing by itself:
// no local file, no data: address, no style sheet. With images allowed it fetches web
// images in the background, bounded in size and time, and shows each when it arrives.

#include <QSet>
#include <QTextDocument>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class MessageDocument final : public QTextDocument {
    Q_OBJECT

public:
    static constexpr qint64 kMaxImageBytes = 2 * 1024 * 1024;
    static constexpr int kMaxImageSide = 4096;
    static constexpr int kFetchTimeoutMs = 10'000;

    explicit MessageDocument(QObject* parent);
    // A new message is about to be shown: its images may be fetched, once each.
    void BeginMessage(bool imagesAllowed);

signals:
    // An image was fetched and shown, or could not be; for anyone who waits for it.
    void imageFetchFinished(const QUrl& url, bool shown);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void Fetch(const QUrl& url);
    void OnFetched(QNetworkReply* reply, const QUrl& url, const QByteArray& data);

    QNetworkAccessManager* m_network = nullptr;
    bool m_imagesAllowed = false;
    // Every address asked for once: a failed one is not fetched again at each layout.
    QSet<QUrl> m_requested;
};
