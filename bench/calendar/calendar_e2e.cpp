// The calendar's first opening through an X display, as a person chooses it: by mouse (a
// click on 集計 in the menu bar, then one click on カレンダーで見る, the pointer moved there
// and pressed at once, as a quick hand does) and by keyboard (Alt, the arrows to
// カレンダーで見る, then Enter once the menu has been drawn), with a full year and with the
// largest ledger the reader accepts. Each figure is the time from the press to the last
// repaint that XDamage reports; the floor is a bare Qt window opening a second window of
// the calendar's size the same way (bench/e2e/e2e_bare.cpp). Every opening is the first
// of its process. Programs take turns, round by round.
//
// Usage: bench_calendar_e2e [--rounds N] [--quiet MS] [--trace] --work DIR --bare PATH
//                           --program PATH [--compare PATH]
// It writes both ledgers into folders of DIR and starts the program as "PATH --folder
// FOLDER"; run it under an X server of its own (bench/calendar/calendar_e2e.sh).

// The ledger's headers before X11's, whose macros (None, Success) clash with its names.
// clang-format off
#include "bench_ledger_files.h"
// clang-format on
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Options {
    int rounds = 20;
    double quietMs = 80;
    bool trace = false;
    std::string work, bare, program, compare;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class Display_ {
  public:
    Display_() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) throw std::runtime_error("cannot open the display $DISPLAY");
        root = DefaultRootWindow(display);
        int error = 0, major = 0, minor = 0, opcode = 0;
        if (!XDamageQueryExtension(display, &damageEvent, &error))
            throw std::runtime_error("the display has no DAMAGE extension");
        if (!XTestQueryExtension(display, &opcode, &error, &major, &minor))
            throw std::runtime_error("the display has no XTEST extension");
        XSelectInput(display, root, SubstructureNotifyMask);
        XDamageCreate(display, root, XDamageReportRawRectangles);
        XSync(display, False);
    }
    ~Display_() { XCloseDisplay(display); }

    bool readEvents() {
        bool changed = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                lastChange = nowMs();
                changed = true;
            } else if (event.type == MapNotify && !event.xmap.override_redirect) {
                mapped.push_back(event.xmap.window);
                if (trace) std::fprintf(stderr, "  %10.2f map 0x%lx\n", nowMs(), event.xmap.window);
            } else if (event.type == MapNotify) {
                popup = event.xmap.window;
                ++popupsMapped;
            }
        }
        return changed;
    }

    double repaintAfter(double since, double timeoutMs) {
        bool changed = false;
        double last = since;
        for (;;) {
            const double deadline = changed ? last + quietMs : since + timeoutMs;
            const double left = deadline - nowMs();
            if (left <= 0) break;
            if (XPending(display) == 0) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, static_cast<int>(left) + 1);
            }
            if (readEvents()) {
                changed = true;
                last = lastChange;
            }
        }
        return changed ? last - since : -1;
    }

    void settle() {
        XSync(display, False);
        readEvents();
        double last = nowMs();
        while (nowMs() - last < quietMs) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(quietMs - (nowMs() - last)) + 1);
            if (readEvents()) last = lastChange;
        }
    }

    double type(KeySym symbol) {
        readEvents();
        const double at = nowMs();
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, CurrentTime);
        XFlush(display);
        return at;
    }

    // The pointer moved to (x, y) of the screen and the first button pressed and released
    // at once; returns the time just before the motion was sent.
    double click(int x, int y) {
        readEvents();
        const double at = nowMs();
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        return at;
    }

    Geometry geometry(Window window) {
        XWindowAttributes a{};
        XGetWindowAttributes(display, window, &a);
        Geometry g{a.x, a.y, a.width, a.height};
        Window child = 0;
        XTranslateCoordinates(display, window, root, 0, 0, &g.x, &g.y, &child);
        return g;
    }

    Display* display = nullptr;
    Window root = 0;
    int damageEvent = 0;
    double lastChange = 0;
    double quietMs = 80;
    bool trace = false;
    std::vector<Window> mapped;
    Window popup = 0;
    int popupsMapped = 0;
};

class Process {
  public:
    explicit Process(const std::vector<std::string>& argv) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("cannot start " + argv[0]);
    }
    ~Process() {
        kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

  private:
    pid_t pid = 0;
};

enum class Way { Mouse, Keyboard };

// Where 集計's menu opens, relative to the window: learnt once per program by keyboard.
struct MenuPlace {
    bool known = false;
    Geometry popup;  // relative to the window's top left
};

// Starts the program, opens the calendar once the given way, returns the time to its
// last repaint.
double openCalendar(Display_& screen, const std::vector<std::string>& argv, Way way,
                    MenuPlace& menu, const std::string& what) {
    screen.settle();
    screen.mapped.clear();
    Process process(argv);
    if (screen.repaintAfter(nowMs(), 20000) < 0 || screen.mapped.empty())
        throw std::runtime_error(what + ": no window painted");
    screen.settle();
    const Window window = screen.mapped.front();
    XSetInputFocus(screen.display, window, RevertToPointerRoot, CurrentTime);
    screen.settle();
    const Geometry main = screen.geometry(window);
    const int popups = screen.popupsMapped;
    if (way == Way::Keyboard || !menu.known) {
        screen.type(XK_Alt_L);
        screen.settle();
        for (KeySym k : {XK_Right, XK_Right, XK_Down}) {
            screen.type(k);
            screen.settle();
        }
    } else {
        // 集計 in the menu bar, above the left end of its menu.
        screen.click(main.x + menu.popup.x + 12, main.y + menu.popup.y - 8);
        screen.settle();
    }
    if (screen.popupsMapped == popups) throw std::runtime_error(what + ": 集計 did not open");
    if (!menu.known) {
        Geometry g = screen.geometry(screen.popup);
        g.x -= main.x;
        g.y -= main.y;
        menu = {true, g};
    }
    const std::size_t windows = screen.mapped.size();
    double at = 0;
    if (way == Way::Keyboard) {
        screen.type(XK_Up);  // the last entry: カレンダーで見る
        screen.settle();
        at = screen.type(XK_Return);
    } else {
        // The last entry, a few pixels above the menu's lower edge.
        at =
            screen.click(main.x + menu.popup.x + 40, main.y + menu.popup.y + menu.popup.height - 8);
    }
    const double took = screen.repaintAfter(at, 3000);
    if (took < 0 || screen.mapped.size() != windows + 1)
        throw std::runtime_error(what + ": no calendar window opened");
    return took;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A folder holding a ledger that the program loads at start.
std::string ledgerFolder(const std::string& folder, std::unique_ptr<ledger::LedgerState> m) {
    if (mkdir(folder.c_str(), 0700) != 0 || chdir(folder.c_str()) != 0)
        throw std::runtime_error("cannot make " + folder);
    const bool ok = ledger::saveLedgerData(*m).ok &&
                    ledger::saveLedgerSettings(*m, bench::kCategories).ok &&
                    ledger::writeStartupFile(1, m->ledgerName).ok;
    if (!ok) throw std::runtime_error("cannot write the ledger");
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options o;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
                return argv[++i];
            };
            if (a == "--rounds")
                o.rounds = std::stoi(value());
            else if (a == "--quiet")
                o.quietMs = std::stod(value());
            else if (a == "--trace")
                o.trace = true;
            else if (a == "--work")
                o.work = value();
            else if (a == "--bare")
                o.bare = value();
            else if (a == "--program")
                o.program = value();
            else if (a == "--compare")
                o.compare = value();
            else
                throw std::runtime_error("unknown argument " + a);
        }
        if (o.work.empty() || o.bare.empty() || o.program.empty())
            throw std::runtime_error("--work, --bare and --program are needed");
        const std::map<std::string, std::string> folders = {
            {"full year", ledgerFolder(o.work + "/full", bench::fullYear("bench"))},
            {"largest", ledgerFolder(o.work + "/largest", bench::largestLedger("bench-largest"))}};

        Display_ screen;
        screen.quietMs = o.quietMs;
        screen.trace = o.trace;
        struct Case {
            std::string kind, ledger;
            std::vector<std::string> argv;
            Way way;
        };
        std::vector<Case> cases;
        std::vector<std::pair<std::string, std::string>> kinds = {{"program", o.program}};
        if (!o.compare.empty()) kinds.emplace_back("compare", o.compare);
        for (Way way : {Way::Mouse, Way::Keyboard}) {
            cases.push_back({"bare", "", {o.bare, "--size", "289x540"}, way});
            for (const auto& [kind, path] : kinds)
                for (const auto& [name, folder] : folders)
                    cases.push_back({kind, name, {path, "--folder", folder}, way});
        }
        std::map<std::string, MenuPlace> menus;
        std::map<std::string, std::vector<double>> figures;
        auto key = [](const Case& c) {
            return std::string(c.way == Way::Mouse ? "mouse" : "keyboard") + "|" + c.kind + "|" +
                   c.ledger;
        };
        for (int round = 0; round <= o.rounds; ++round) {  // round 0 warms the caches
            for (std::size_t k = 0; k < cases.size(); ++k) {
                const Case& c = cases[(k + static_cast<std::size_t>(round)) % cases.size()];
                const double ms = openCalendar(screen, c.argv, c.way, menus[c.kind + c.ledger],
                                               c.kind + " " + c.ledger);
                if (o.trace) std::fprintf(stderr, "%s: %.2f ms\n", key(c).c_str(), ms);
                if (round > 0) figures[key(c)].push_back(ms);
            }
            std::fprintf(stderr, "\rround %d of %d", round, o.rounds);
        }
        std::fprintf(stderr, "\n");
        std::printf(
            "The calendar's first opening, XTest press to the last XDamage repaint, %d "
            "rounds round-robin, a repaint ends after %.0f ms unchanged\n",
            o.rounds, o.quietMs);
        std::printf("%-9s %-8s %-10s %9s %9s %9s %7s\n", "", "", "", "median ms", "max ms",
                    "floor ms", "ratio");
        for (const char* way : {"mouse", "keyboard"}) {
            const double floor = median(figures[std::string(way) + "|bare|"]);
            for (const auto& [kind, path] : kinds)
                for (const auto& [name, folder] : folders) {
                    const std::vector<double>& v =
                        figures[std::string(way) + "|" + kind + "|" + name];
                    std::printf("%-9s %-8s %-10s %9.2f %9.2f %9.2f %7.2f\n", way, kind.c_str(),
                                name.c_str(), median(v), *std::max_element(v.begin(), v.end()),
                                floor, median(v) / floor);
                }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nbench_calendar_e2e: %s\n", e.what());
        return 1;
    }
}
