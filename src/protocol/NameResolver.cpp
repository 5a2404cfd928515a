#include "protocol/NameResolver.h"

#include <cstring>
#include <netdb.h>
#include <thread>

namespace {

// A host name with more addresses than this is tried on its first ones only.
constexpr std::size_t kMaxAddresses = 8;

LookupOutcome AddressInfo(const std::string& host, const std::string& service, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | flags;
    addrinfo* found = nullptr;
    LookupOutcome outcome;
    const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (status != 0) {
        outcome.error = gai_strerror(status);
        return outcome;
    }
    for (const addrinfo* entry = found; entry != nullptr && outcome.addresses.size() < kMaxAddresses;
         entry = entry->ai_next) {
        ResolvedAddress address;
        std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        outcome.addresses.push_back(address);
    }
    freeaddrinfo(found);
    if (outcome.addresses.empty())
        outcome.error = "no address";
    return outcome;
}

} // namespace

bool NameLookup::finished() const {
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

LookupOutcome NameLookup::outcome() const {
    const std::lock_guard lock(m_mutex);
    return m_outcome;
}

void NameLookup::Finish(LookupOutcome outcome) {
    const std::lock_guard lock(m_mutex);
    m_outcome = std::move(outcome);
    m_finished = true;
}

ThreadedNameResolver::ThreadedNameResolver(LookupFunction lookup) : m_shared(std::make_shared<Shared>()) {
    m_shared->lookup = std::move(lookup);
}

std::shared_ptr<NameLookup> ThreadedNameResolver::Lookup(const std::string& host,
                                                         const std::string& service) {
    // The service is part of the target: getaddrinfo answers for both together.
    const std::string key = host + '\n' + service;
    const std::lock_guard lock(m_shared->mutex);
    if (const auto found = m_shared->inFlight.find(key); found != m_shared->inFlight.end())
        return found->second;
    auto lookup = std::make_shared<NameLookup>();
    m_shared->inFlight.emplace(key, lookup);
    m_shared->waiting.push_back(Job{key, host, service, lookup});
    if (m_shared->threads < kMaxThreads) {
        ++m_shared->threads;
        // Detached: a lookup cannot be cancelled, and the program must be able to end
        // while one hangs.
        std::thread([shared = m_shared] { Work(shared); }).detach();
    }
    return lookup;
}

std::size_t ThreadedNameResolver::threadCount() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->threads;
}

void ThreadedNameResolver::Work(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (!shared->waiting.empty()) {
        Job job = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        // Only this job and the table hold it: every connection that asked has given up,
        // and no new one can join while the table is locked.
        if (job.lookup.use_count() == 2) {
            job.lookup->Finish(LookupOutcome{{}, kAbandoned});
            shared->inFlight.erase(job.key);
            continue;
        }
        lock.unlock();
        LookupOutcome outcome = shared->lookup(job.host, job.service);
        job.lookup->Finish(std::move(outcome));
        lock.lock();
        shared->inFlight.erase(job.key);
    }
    --shared->threads;
}

LookupOutcome ThreadedNameResolver::SystemLookup(const std::string& host, const std::string& service) {
    return AddressInfo(host, service, 0);
}

NameResolver& SystemNameResolver() {
    static ThreadedNameResolver resolver;
    return resolver;
}

std::vector<ResolvedAddress> NumericAddress(const std::string& host, const std::string& service) {
    return AddressInfo(host, service, AI_NUMERICHOST).addresses;
}
