/*
 * Runs the tests' HTTP server as a child process rooted in a private temporary folder, and steers
 * it only through files in that folder: bytes to serve under files/, rules in rules.json and a
 * request log in requests.log. The constructor spawns the process with its standard output piped
 * back, reads the port it announces, and the destructor terminates and reaps it. Beside it are a
 * helper that finds a loopback port with no listener and a guard that undoes environment changes
 * in reverse order.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"

// Passed to posix_spawn so the server inherits this process's environment, including anything set
// through ScopedEnvironment before construction.
extern char** environ;

// The tests' loopback HTTP server (trove_server.py), running as a child process
// on 127.0.0.1 for as long as this object lives; over TLS with the given
// certificate and key when they are given.
class TroveServer {
public:
    TroveServer(const std::string& tlsCertificate = {}, const std::string& tlsKey = {})
        : scheme_(tlsCertificate.empty() ? "http" : "https") {
        // files/ must exist before the spawn, since Serve writes there without creating folders.
        std::filesystem::create_directories(root_.Path() / "files");
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
        readFd_ = pipeFds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child the pipe's write end becomes standard output, where the port line arrives.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::string python = TROVE_PYTHON, script = TROVE_SERVER_SCRIPT, root = root_.Path();
        std::string tls = "--tls", certificate = tlsCertificate, key = tlsKey;
        // The strings live in named locals because posix_spawn needs mutable char* that outlive
        // the call. Without TLS argv[3] stays null and ends the list after the root; with TLS
        // slots 3 to 5 are filled and argv[6] ends it.
        char* argv[] = {python.data(), script.data(), root.data(), nullptr, nullptr, nullptr, nullptr};
        if (!certificate.empty()) {
            argv[3] = tls.data();
            argv[4] = certificate.data();
            argv[5] = key.data();
        }
        // posix_spawn takes python as a path, with no PATH search, and returns an error number
        // instead of setting errno.
        const int spawned = ::posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        // The parent closed its write end just above, so if the child dies read returns 0 and the
        // wait below ends at once instead of sitting out the poll timeout.
        if (spawned != 0) throw std::runtime_error("cannot start the test server");

        // Its first line: "PORT <n>".
        std::string line;
        // Reads until a newline has arrived. Each poll waits up to 10 seconds, and a timeout, an
        // error or end of stream stops the loop with whatever text came; bytes after the first
        // newline are ignored.
        while (line.find('\n') == std::string::npos) {
            pollfd p{readFd_, POLLIN, 0};
            char buffer[64];
            if (::poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = ::read(readFd_, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        if (line.rfind("PORT ", 0) != 0) {
            // A constructor that throws never runs the destructor, so the child must be stopped
            // here or it would be left running.
            Stop();
            throw std::runtime_error("the test server did not start: " + line);
        }
        // atoi stops at the newline: "PORT 8123\n" gives 8123, and text with no digits gives 0.
        port_ = std::atoi(line.c_str() + 5);
    }

    ~TroveServer() { Stop(); }
    TroveServer(const TroveServer&) = delete;
    TroveServer& operator=(const TroveServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& directory = "/trovedata/") const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + directory;
    }

    void Serve(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // The stream is flushed and closed when the function returns, so the whole file is on disk
        // before the caller continues.
        std::ofstream out(root_.Path() / "files" / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void Withdraw(const std::string& name) const {
        std::filesystem::remove(root_.Path() / "files" / name);
    }

    // The rules of trove_server.py, as JSON.
    void SetRules(const std::string& json) const {
        // The temporary stream is closed at the end of the statement, so the rules are written
        // before the next request.
        std::ofstream(root_.Path() / "rules.json", std::ios::trunc) << json;
    }

    // Truncates the log to empty, creating it if missing.
    void ClearLog() const { std::ofstream(root_.Path() / "requests.log", std::ios::trunc); }

    // The heads of the requests the server has seen, in order: each the request
    // line followed by the header lines.
    std::vector<std::vector<std::string>> Requests() const {
        // A blank line ends each head and runs of blank lines add no empty entries. A head not yet
        // followed by a blank line is not returned, and a missing log gives an empty list.
        std::ifstream in(root_.Path() / "requests.log");
        std::vector<std::vector<std::string>> requests;
        std::vector<std::string> current;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) {
                if (!current.empty()) requests.push_back(current);
                current.clear();
            } else {
                current.push_back(line);
            }
        }
        return requests;
    }

private:
    // Sends SIGTERM and waits for the exit so no zombie remains. Resetting both handles to -1
    // makes a second call do nothing.
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (readFd_ >= 0) ::close(readFd_);
        readFd_ = -1;
    }

    // "https" exactly when a certificate was given.
    std::string scheme_;
    TempFolder root_;
    // -1 while no child is running.
    pid_t pid_ = -1;
    int readFd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on (bound for a moment, then released).
inline int ClosedLoopbackPort() {
    // Binding to port 0 lets the kernel pick a free port, getsockname reads it back, and closing
    // the socket releases it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Sets and unsets environment variables, restoring them all when it ends.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // Restores in reverse so a variable changed twice returns to its first value. X unset, then
    // Set(X,"a"), Set(X,"b"), saves {unset} then {"a"}; the reverse walk sets "a" and then unsets
    // X.
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) {
                ::setenv(it->name.c_str(), it->value.c_str(), 1);
            } else {
                ::unsetenv(it->name.c_str());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Save(name);
        ::unsetenv(name.c_str());
    }

private:
    // had tells an unset variable from one set to an empty string.
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    void Save(const std::string& name) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied into a string before setenv or unsetenv can invalidate the
        // pointer getenv returned. Repeated names get one record per call.
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
    }
    std::vector<Saved> saved_;
};
