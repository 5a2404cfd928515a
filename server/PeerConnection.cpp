/*
 * Moves bytes between one socket and its handler: Receive feeds the block reader, whose lines and
 * raw blocks go to the handler, and queued answers wait in the writer until Send. Closing has two
 * stages: m_closing ignores further input but lets the queue drain, while m_finished stops
 * everything.
 */
#include "PeerConnection.h"

#include "protocol/FromGameIds.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// One peer cannot keep the loop to itself: a poll reads at most this much from it.
constexpr std::size_t kReadPerPoll = 256 * 1024;

// A failed request costs only that request; the server and the connection go on.
void ReportHandlerError(int id, const std::exception& error) {
    std::fprintf(stderr, "quarv-sandbox: request %d failed: %s\n", id, error.what());
}
}  // namespace

PeerConnection::PeerConnection(int socket, PeerHandler& handler)
    : m_socket(socket), m_handler(handler), m_writer(FROM_GAME_RAW_DATA), m_reader(*this) {}

PeerConnection::~PeerConnection() { close(m_socket); }

// Expects a non-blocking socket, as the loop reads until recv has nothing more. The limit is
// checked before each read; 16 full buffers reach it.
void PeerConnection::Receive() {
    std::array<char, 16384> buffer;
    std::size_t total = 0;
    while (!m_finished && total < kReadPerPoll) {
        const ssize_t count = recv(m_socket, buffer.data(), buffer.size(), 0);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        // Zero means the peer has closed its side; other errors end the connection as well.
        if (count <= 0) {
            Finish();
            return;
        }
        total += static_cast<std::size_t>(count);
        // Input is still read while closing, so that the peer's own close is noticed, but it is
        // thrown away.
        if (m_closing)
            continue;
        if (m_reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count))) !=
            BlockReader::FeedResult::Ok)
            return;
    }
}

void PeerConnection::Send() {
    m_writer.FlushLines();
    while (!m_finished && m_writer.queuedSize() > 0) {
        const std::string_view pending = m_writer.pendingBytes();
        // MSG_NOSIGNAL makes a broken connection return an error instead of raising SIGPIPE, which
        // would end the process by default.
        const ssize_t count = send(m_socket, pending.data(), pending.size(), MSG_NOSIGNAL);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (count <= 0) {
            Finish();
            return;
        }
        // send may take only part of the bytes; the rest stays queued for the next round or the
        // next call.
        m_writer.Consume(static_cast<std::size_t>(count));
    }
    if (m_closing && m_writer.queuedSize() == 0)
        Finish();
}

void PeerConnection::QueueMessage(int id, std::string_view payload) {
    if (m_finished)
        return;
    // A line the writer refuses is the sandbox's own mistake; the tests see it missing.
    static_cast<void>(m_writer.QueueMessage(id, payload));
    // A peer that reads too slowly is dropped once the writer reports overflow, so its queue does
    // not keep growing.
    if (m_writer.overflowed())
        Finish();
}

void PeerConnection::QueueRawMessage(int id, std::string_view header, std::string_view data) {
    if (m_finished)
        return;
    m_writer.QueueRawMessage(id, header, data);
    if (m_writer.overflowed())
        Finish();
}

void PeerConnection::HandleLine(std::string_view line) {
    // One read can hold several lines; those after the one that caused the close are skipped here.
    if (m_closing || m_finished)
        return;
    // The first byte is the request number + 32, so the line must not be empty.
    const int id = static_cast<unsigned char>(line.front()) - 32;
    try {
        m_handler.HandleMessage(*this, id, line.substr(1));
    } catch (const std::exception& error) {
        ReportHandlerError(id, error);
    }
}

void PeerConnection::HandleRawBlock(std::string_view rawMessage) {
    if (m_closing || m_finished)
        return;
    try {
        m_handler.HandleRawMessage(*this, rawMessage);
    } catch (const std::exception& error) {
        ReportHandlerError(static_cast<unsigned char>(rawMessage.front()) - 32, error);
    }
}

// A client that sends what does not inflate is not speaking the protocol.
void PeerConnection::DecompressionError() { Finish(); }

// May be called repeatedly. It only shuts the socket down; the descriptor is closed in the
// destructor, so its number cannot be reused while this object still holds it.
void PeerConnection::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    shutdown(m_socket, SHUT_RDWR);
}
