// Starts a window program and measures, from just before it is started,
// the time until its first top-level window is mapped, then its resident
// memory once it has settled; then ends it.
//
//   kavrel_startup_probe SETTLE_MS PROGRAM [ARGUMENT...]
// prints "MILLISECONDS RSS_KB" on standard output. Needs an X display with
// no window manager, where top-level windows are the root's children.
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace {

struct TDisplayClose {
    void operator()(Display* Connection) const { XCloseDisplay(Connection); }
};

long ResidentKilobytes(pid_t Pid) {
    std::ifstream StatusFile("/proc/" + std::to_string(Pid) + "/status");
    std::string Line;
    while (std::getline(StatusFile, Line))
        if (Line.rfind("VmRSS:", 0) == 0) return std::strtol(Line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int ArgC, char* ArgV[]) {
    if (ArgC < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGUMENT...]\n", ArgV[0]);
        return 2;
    }
    const int SettleMs = std::atoi(ArgV[1]);
    const std::unique_ptr<Display, TDisplayClose> Connection(XOpenDisplay(nullptr));
    if (!Connection) {
        std::fprintf(stderr, "%s: cannot open the display\n", ArgV[0]);
        return 1;
    }
    Display* X = Connection.get();
    XSelectInput(X, DefaultRootWindow(X), SubstructureNotifyMask);
    XSync(X, False);

    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    if (posix_spawnp(&Child, ArgV[2], nullptr, nullptr, ArgV + 2, environ) != 0) {
        std::fprintf(stderr, "%s: cannot start %s\n", ArgV[0], ArgV[2]);
        return 1;
    }
    XEvent Event;
    for (;;) {
        XNextEvent(X, &Event);
        // The program's own windows only: none other starts on this display meanwhile.
        if (Event.type == MapNotify && !Event.xmap.override_redirect) break;
    }
    const auto Mapped = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
    const long Resident = ResidentKilobytes(Child);
    kill(Child, SIGTERM);
    waitpid(Child, nullptr, 0);
    std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(Mapped - Start).count(), Resident);
    return 0;
}
