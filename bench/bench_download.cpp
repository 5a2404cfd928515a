// A large download over loopback through the client's whole path: the socket of the
// framed connection, its block reader, the game message decoder, the file transfer and
// its file. Beside it, in the same run and from the same in-process peer, the floor: a
// bare loop that reads the same blocks from its socket, inflates them with one reused
// stream and writes the file's bytes with stdio.
//
// Goal: the client's throughput at least half the floor's. The connection is polled
// back to back here, as the event loop would once nothing else waits.
//
// And the same download as the user starts it: the whole program (every window, the
// main window's own poll and its timer), the file listed in the file browser and
// viewed, served by the same peer; from the peer's first byte to the file's hand-over to
// the desktop. Goal: at least half the bare loop's throughput as well: a receive that
// stops at its time limit with bytes still waiting must be followed by the next poll at
// once, not a timer period later.

#include "core/Clock.h"
#include "core/FileTransfer.h"
#include "protocol/BlockWriter.h"
#include "protocol/ConnectionReceiver.h"
#include "protocol/FramedConnection.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"
#include "RatioReporter.h"
#include "SideBySide.h"
#include "GamePeer.h"
#include "RealProgram.h"
#include "protocol/ToGameIds.h"
#include "ui/files/FileBrowserWindow.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <zlib.h>

namespace {

// Cut into pieces of 32,000 bytes, these 16,777,216 bytes make 524 full pieces and a last one of
// 9,216.
constexpr std::size_t kFileSize = 16 << 20;
constexpr std::size_t kPieceSize = 32000;
constexpr std::size_t kFloorReadSize = 64 << 10;
const std::string kFileName = "world.quarv";

// A level file's look: text rows of tiles and names, compressing about four to one.
std::string FileContent() {
    std::string content;
    content.reserve(kFileSize);
    // A fixed start value makes the file, and with it the work of both sides, the same in each
    // run; the unsigned arithmetic wraps by definition.
    std::uint32_t seed = 12345;
    while (content.size() < kFileSize) {
        seed = seed * 1103515245 + 12345;
        content += "BOARD " + std::to_string(seed % 64) + " " + std::to_string((seed >> 8) % 64) + " ";
        for (int tile = 0; tile < 16; ++tile) {
            seed = seed * 1103515245 + 12345;
            content += static_cast<char>('A' + (seed >> 16) % 26);
            content += static_cast<char>('a' + (seed >> 20) % 8);
        }
        content += '\n';
    }
    content.resize(kFileSize);
    return content;
}

// What the game server writes for the download: the start, every piece as a raw block
// behind its announcement, the end.
std::string ServerStream() {
    const std::string content = FileContent();
    BlockWriter writer(FROM_GAME_RAW_DATA);
    std::string stream;
    const auto take = [&] {
        writer.FlushLines();
        stream += writer.pendingBytes();
        writer.Consume(writer.queuedSize());
    };
    benchmark::DoNotOptimize(writer.QueueMessage(FROM_GAME_LARGE_FILE_START, kFileName));
    take();
    const std::string header = EncodeNum5(1'700'000'000) + EncodeStr1(kFileName);
    for (std::size_t at = 0; at < content.size(); at += kPieceSize) {
        writer.QueueRawMessage(FROM_GAME_FILE_DATA, header, content.substr(at, kPieceSize) + '\n');
        take();
    }
    benchmark::DoNotOptimize(writer.QueueMessage(FROM_GAME_LARGE_FILE_END, kFileName));
    take();
    return stream;
}

const std::string& Stream() {
    // Built on the first call and kept until the program ends, so the peers' threads can hold a
    // reference to it. The benchmarks call this before their loops, which keeps the compression
    // out of the measured time.
    static const std::string stream = ServerStream();
    return stream;
}

// The peer: one connection on a free loopback port, the whole stream, then the close.
class LoopbackPeer final {
public:
    // The thread keeps a reference to the stream, which therefore has to outlive the peer. Port 0
    // lets the system choose a free port, and getsockname then tells which.
    explicit LoopbackPeer(const std::string& stream) {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no loopback listener");
        m_port = ntohs(address.sin_port);
        // Started last, when the socket already listens: a client that connects before accept runs
        // waits in the backlog instead of being refused.
        m_thread = std::thread([this, &stream] {
            const int peer = accept(m_listener, nullptr, nullptr);
            for (std::size_t at = 0; peer >= 0 && at < stream.size();) {
                // A send may take only part of the rest, so the loop goes on from there. Without
                // MSG_NOSIGNAL a client that closes early would end the whole program with
                // SIGPIPE.
                const ssize_t sent = send(peer, stream.data() + at, stream.size() - at, MSG_NOSIGNAL);
                if (sent <= 0)
                    break;
                at += static_cast<std::size_t>(sent);
            }
            if (peer >= 0)
                close(peer);
        });
    }
    // Waits for the thread, which sits in accept until a client connects and then sends until the
    // stream is out or a send fails. The listener is closed only afterwards, because accept still
    // uses it.
    ~LoopbackPeer() {
        m_thread.join();
        close(m_listener);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

class QuietEvents final : public FileTransferEvents {
public:
    void AddStatusText(const QString&) override {}
    void OpenWithDesktop(const QString&) override {}
    void UploadUnreadable(const QString&) override {}
    void UploadRefused(const QString&) override {}
    void UploadNotSent(SendResult) override {}
    std::optional<std::uint32_t> ListedTime(std::string_view) const override { return std::nullopt; }
    bool ConfirmOverwrite(std::string_view) override { return false; }
};

// The main window's share of the path: decode, then the transfer.
class DownloadReceiver final : public ConnectionReceiver {
public:
    explicit DownloadReceiver(FileTransfer& transfer) : m_transfer(transfer) {}
    void HandleGameMessage(int id, std::string_view payload) override {
        const std::optional<FromGame::Message> message = DecodeGameMessage(id, payload);
        if (!message)
            return;
        if (const auto* start = std::get_if<FromGame::LargeFileStart>(&*message))
            m_transfer.LargeFileStart(start->fileName);
        else if (const auto* end = std::get_if<FromGame::LargeFileEnd>(&*message)) {
            m_transfer.LargeFileEnd(end->fileName);
            // Set after the transfer has handled the end, since this makes the polling loop in
            // ClientDownload stop.
            finished = true;
        }
    }
    void HandleNpcMessage(int, std::string_view) override {}
    void HandleRawData(std::string_view rawMessage) override { m_transfer.HandleRawData(rawMessage); }
    void BlockHandled() override {}
    void DecompressionError() override { throw std::runtime_error("the download does not inflate"); }
    bool finished = false;

private:
    FileTransfer& m_transfer;
};

struct Folders {
    // Both folders exist before this body runs. QTemporaryDir gives its path without a closing
    // slash, so one is added here.
    Folders() {
        state.TempFolder = downloads.path() + '/';
        state.piecesFolder = pieces.path() + '/';
    }
    QTemporaryDir downloads;
    QTemporaryDir pieces;
    FileBrowserState state;
};

void ClientDownload(const std::string& stream, Folders& folders) {
    // Declared first and so destroyed last: the connection is gone before the peer waits for its
    // thread.
    const LoopbackPeer peer(stream);
    QuietEvents events;
    const SystemClock clock;
    FileTransfer transfer(folders.state, events, clock);
    transfer.AddPendingDownload(kFileName, static_cast<std::int64_t>(kFileSize));
    DownloadReceiver receiver(transfer);
    FramedConnection connection(&receiver);
    connection.Connect("127.0.0.1", std::to_string(peer.port()));
    // A connection that closes early has to end the loop too, as no end message would come to
    // finish it.
    while (!receiver.finished && !connection.closed())
        connection.ReceivePending();
    if (QFileInfo(transfer.DownloadPath(kFileName)).size() != static_cast<qint64>(kFileSize))
        throw std::runtime_error("the client did not store the whole file");
}

// The floor: blocking reads, the two length bytes, one inflate stream, stdio.
void BareDownload(const std::string& stream, const QString& path) {
    const LoopbackPeer peer(stream);
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(peer.port()));
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("no loopback connection");
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    z_stream inflater{};
    inflateInit(&inflater);
    const auto out = std::make_unique_for_overwrite<char[]>(kInflateLimit);
    std::string buffer;
    std::size_t written = 0;
    bool rawNext = false;
    std::string scratch(kFloorReadSize, '\0');
    for (;;) {
        const ssize_t count = recv(sock, scratch.data(), scratch.size(), 0);
        if (count <= 0)
            break;
        buffer.append(scratch.data(), static_cast<std::size_t>(count));
        std::size_t pos = 0;
        // A read can end anywhere, even between the two length bytes. Only complete blocks are
        // inflated; the rest stays in the buffer until the next read adds to it.
        while (buffer.size() - pos >= 2) {
            // High byte first: 0x01 and 0x2C give 300. The casts keep bytes above 127 from turning
            // negative where char is signed.
            const std::size_t length =
                (static_cast<unsigned char>(buffer[pos]) << 8) | static_cast<unsigned char>(buffer[pos + 1]);
            if (buffer.size() - pos - 2 < length)
                break;
            // Each block is a zlib stream of its own, so the state starts anew while its memory is
            // kept.
            inflateReset(&inflater);
            inflater.next_in = reinterpret_cast<Bytef*>(buffer.data() + pos + 2);
            inflater.avail_in = static_cast<uInt>(length);
            inflater.next_out = reinterpret_cast<Bytef*>(out.get());
            inflater.avail_out = static_cast<uInt>(kInflateLimit);
            inflate(&inflater, Z_FINISH);
            const std::size_t size = kInflateLimit - inflater.avail_out;
            if (rawNext && size > 8) {
                // One id byte, five time bytes and the length byte make 7, and the length is
                // stored with 32 added. For the name of 11 characters that byte is 43 and the
                // header 18 long; a full piece inflates to 32,019 bytes, of which 32,000 are
                // written and the closing newline is left out.
                const std::size_t header = 7 + static_cast<unsigned char>(out[6]) - 32u;
                written += std::fwrite(out.get() + header, 1, size - header - 1, file);
            }
            // Set only after the block has been used, because an announcement speaks of the block
            // behind it, not of itself.
            rawNext = size > 0 && static_cast<unsigned char>(out[0]) == FROM_GAME_RAW_DATA + 32;
            pos += 2 + length;
        }
        // Removed once per read and not per block, so that the unfinished remainder is moved only
        // once.
        buffer.erase(0, pos);
    }
    inflateEnd(&inflater);
    std::fclose(file);
    close(sock);
    if (written != kFileSize)
        throw std::runtime_error("the bare loop did not store the whole file");
}

void BM_ClientDownload(benchmark::State& state) {
    const std::string& stream = Stream();
    Folders folders;
    for (auto _ : state)
        ClientDownload(stream, folders);
    state.SetBytesProcessed(static_cast<std::int64_t>(kFileSize * state.iterations()));
}
BENCHMARK(BM_ClientDownload)->Unit(benchmark::kMillisecond);

void BM_BareDownload(benchmark::State& state) {
    const std::string& stream = Stream();
    const QTemporaryDir folder;
    for (auto _ : state)
        BareDownload(stream, folder.filePath(QString::fromStdString(kFileName)));
    state.SetBytesProcessed(static_cast<std::int64_t>(kFileSize * state.iterations()));
}
BENCHMARK(BM_BareDownload)->Unit(benchmark::kMillisecond);

// From the View in the file browser to the file handed to the desktop, through the real
// poll; the seconds from the peer's first byte to the hand-over.
double ProgramDownloadSeconds(const std::string& stream) {
    RealProgram program;
    GamePeer server;
    program.Connect(server.port());
    RealProgram::RunUntil([&] { return server.Count(TO_GAME_LOGIN) == 1; });
    FileBrowserWindow& browser = *program.context.fileBrowserWindow;
    browser.show();
    FileAttributes file;
    file.Name = kFileName;
    file.Size = static_cast<std::int32_t>(kFileSize);
    file.Modified = 1'700'000'000;
    browser.showFileList("levels/", {file});
    browser.fileList()->setCurrentIndex(browser.fileList()->model()->index(0, 0));
    browser.onViewClicked();
    RealProgram::RunUntil([&] { return server.Count(TO_GAME_DOWNLOAD_FILE) == 1; });
    const auto start = std::chrono::steady_clock::now();
    server.Send(stream);
    RealProgram::RunUntil([&] { return !program.services.openedWithDesktop.isEmpty(); });
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (QFileInfo(program.services.openedWithDesktop.front()).size() != static_cast<qint64>(kFileSize))
        throw std::runtime_error("the program did not store the whole file");
    return spent.count();
}

// The floor's time over ours is our throughput over the floor's.
void BM_ClientOverBareDownload(benchmark::State& state) {
    const std::string& stream = Stream();
    Folders folders;
    const QTemporaryDir folder;
    const QString barePath = folder.filePath(QString::fromStdString(kFileName));
    // The bare loop stands in the first place here, since the helper divides the first time by the
    // second: 20 ms for the bare loop and 40 ms for the client give 0.5, which just meets the
    // goal.
    MeasureSideBySide(
        state, kFileSize, [&] { BareDownload(stream, barePath); }, [&] { ClientDownload(stream, folders); });
}
// Each repetition yields one ratio over the summed times of 3 turns, and the reporter keeps the
// median of the 3 repetitions.
BENCHMARK(BM_ClientOverBareDownload)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The fastest turn of each: a floor of some 100 ms feels any pause of the machine.
void BM_ProgramOverBareDownload(benchmark::State& state) {
    const std::string& stream = Stream();
    const QTemporaryDir folder;
    const QString barePath = folder.filePath(QString::fromStdString(kFileName));
    MeasureFastestSideBySide(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            BareDownload(stream, barePath);
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        },
        [&] { return ProgramDownloadSeconds(stream); });
}
BENCHMARK(BM_ProgramOverBareDownload)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv,
                         {
                             {"BM_ClientOverBareDownload", "download throughput, client path / bare loop",
                              0.5, RatioReporter::Goal::AtLeast},
                             {"BM_ProgramOverBareDownload",
                              "download throughput, through the main window's poll / bare loop", 0.5,
                              RatioReporter::Goal::AtLeast},
                         });
}
