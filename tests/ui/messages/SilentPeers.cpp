// Web servers that never answer, for the fetch-storm test: listens on count loopback ports,
// prints them one a line, takes every connection and its request and says nothing. Ends
// when its standard input closes.

#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
    std::vector<bool> listening{false};
    for (int i = 0; i < count; ++i) {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener, 64) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return 1;
        std::printf("%d\n", ntohs(address.sin_port));
        watched.push_back({listener, POLLIN, 0});
        listening.push_back(true);
    }
    std::fflush(stdout);
    char scratch[4096];
    for (;;) {
        if (poll(watched.data(), watched.size(), -1) < 0)
            return 1;
        if (watched[0].revents != 0 && read(STDIN_FILENO, scratch, sizeof scratch) <= 0)
            return 0;
        const std::size_t known = watched.size();
        for (std::size_t i = 1; i < known; ++i) {
            if (watched[i].revents == 0)
                continue;
            if (listening[i]) {
                const int peer = accept4(watched[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (peer >= 0) {
                    watched.push_back({peer, POLLIN, 0});
                    listening.push_back(false);
                }
            } else if (read(watched[i].fd, scratch, sizeof scratch) <= 0) {
                // Gone: stop watching it, keep the slot.
                close(watched[i].fd);
                watched[i].fd = -1;
            }
        }
    }
}
