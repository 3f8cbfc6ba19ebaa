#pragma once
// Running part of a test as an ordinary user: root writes to read-only files and folders, so
// what the game does when it may not write only shows without root's privileges.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace skid::test {

inline constexpr uid_t kNobody = 65534;

// Runs `scenario` as an ordinary user. When this process is root the scenario runs in a
// child that hands `folder` to user 65534 and becomes it (the scenario must not use the
// test framework's assertions there: it reports what it found wrong as text instead).
// Returns what the scenario found wrong; empty when nothing.
inline std::string asOrdinaryUser(const std::filesystem::path& folder, const std::function<std::string()>& scenario) {
    if (::geteuid() != 0) return scenario();
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        std::string problem;
        if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
            ::setuid(kNobody) != 0)
            problem = "cannot become an ordinary user";
        else
            problem = scenario();
        (void)!::write(out[1], problem.data(), problem.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string problem;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the scenario did not finish";
    return problem;
}

} // namespace skid::test
