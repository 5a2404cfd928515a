#pragma once

// Name lookups away from the thread that asks: the system's resolver can take as long as
// a silent name server makes it, and the connections are polled on the interface thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <vector>

struct ResolvedAddress final {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// What a lookup found: addresses, or none and why.
struct LookupOutcome final {
    std::vector<ResolvedAddress> addresses;
    std::string error;
};

// One lookup under way, shared by everyone who asked for the same target; safe to read
// from any thread while the lookup thread finishes it.
class NameLookup final {
public:
    bool finished() const;
    // Only meaningful once finished.
    LookupOutcome outcome() const;
    void Finish(LookupOutcome outcome);

private:
    mutable std::mutex m_mutex;
    bool m_finished = false;
    LookupOutcome m_outcome;
};

class NameResolver {
public:
    virtual ~NameResolver() = default;
    // Never blocks. A second request for a host and service whose lookup is still under way
    // gets that same lookup.
    virtual std::shared_ptr<NameLookup> Lookup(const std::string& host, const std::string& service) = 0;
};

// The system's getaddrinfo on at most kMaxThreads threads of its own; further targets wait
// in turn, and one that nobody waits for any more by its turn is dropped. A lookup that
// never returns holds its thread, not the caller.
class ThreadedNameResolver final : public NameResolver {
public:
    static constexpr std::size_t kMaxThreads = 4;
    // What a dropped lookup finishes with.
    static constexpr const char* kAbandoned = "nobody waits for it any more";
    using LookupFunction = std::function<LookupOutcome(const std::string& host, const std::string& service)>;

    explicit ThreadedNameResolver(LookupFunction lookup = SystemLookup);
    std::shared_ptr<NameLookup> Lookup(const std::string& host, const std::string& service) override;
    // Lookup threads running now.
    std::size_t threadCount() const;

    // getaddrinfo for a stream socket, at most eight addresses.
    static LookupOutcome SystemLookup(const std::string& host, const std::string& service);

private:
    struct Job final {
        std::string key;
        std::string host;
        std::string service;
        std::shared_ptr<NameLookup> lookup;
    };
    // Outlives the resolver: a thread stuck in a lookup may come back after it is gone.
    struct Shared final {
        LookupFunction lookup;
        mutable std::mutex mutex;
        std::map<std::string, std::shared_ptr<NameLookup>> inFlight;
        std::deque<Job> waiting;
        std::size_t threads = 0;
    };
    static void Work(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
};

// The process's one resolver, so that two connections to one name share its lookup.
NameResolver& SystemNameResolver();

// A dotted IPv4 or an IPv6 address, resolved at once without asking anyone; empty otherwise.
std::vector<ResolvedAddress> NumericAddress(const std::string& host, const std::string& service);
