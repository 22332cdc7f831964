// Drives programs through an X display as a person does and times what the person waits
// for: from an XTest key press (or the process start) to the last repaint that follows it,
// seen through XDamage on the root window. No process is started for an input, so only the
// program's own work and the display's are in the figures.
//
// Each round starts every program once, in a rotating order, and runs its scenarios:
//   start-up       process start → first paint of the window (the paint's last damage)
//   keystroke      a digit typed into the focused box → its total repainted
//   summary        集計 → 一年の集計 (Enter on the entry) → the last repaint
//   chart          集計 → グラフで見る, its first opening in the process → the last repaint
//   chart update   集計 → 月の集計 / 一年の集計 with the chart open → the last repaint
//   calendar       集計 → カレンダーで見る, its first opening in the process → the last repaint
// The menus are walked with the keyboard (Alt, arrows, Enter), as Qt's menu bar allows.
//
// Usage: e2e_driver [--rounds N] [--quiet MS] [--trace] [--box X,Y] --bare PATH
//                   [--replica PATH --description FILE]
//                   --program PATH [--compare PATH] --folder DIR [--empty-folder DIR]
// --program (and --compare, another build of it) is started as "PATH --folder DIR" on a
// full-year ledger, and with --empty-folder once more without a ledger for its start-up;
// --bare as "PATH --size WxH", the size of the program's window. The digits go to the box
// clicked at X,Y of the window (the first amount box; the bare window's line edit lies
// there too). --replica, the program's window rebuilt from plain Qt widgets
// (bench/startup/startup_replica.cpp), is started as "PATH FILE --stay" for its start-up
// only, the second floor of the program's start-up. Prints the median and the worst of
// every figure, its floor's median and the ratio of the medians.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    double quietMs = 80;  // a repaint is over when the display stays unchanged this long
    bool trace = false;
    std::string bare, program, compare, folder, emptyFolder, replica, description;
    int boxX = 216;  // where the first amount box lies in the program's window
    int boxY = 190;
};

// The display: every change of the screen through damage on the root window, and every
// top-level window mapped.
class DisplayWatch {
  public:
    DisplayWatch() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) throw std::runtime_error("cannot open the display $DISPLAY");
        root = DefaultRootWindow(display);
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!XDamageQueryExtension(display, &damageEvent, &error))
            throw std::runtime_error("the display has no DAMAGE extension");
        int opcode = 0;
        if (!XTestQueryExtension(display, &opcode, &error, &major, &minor))
            throw std::runtime_error("the display has no XTEST extension");
        XSelectInput(display, root, SubstructureNotifyMask);
        XDamageCreate(display, root, XDamageReportRawRectangles);
        XSync(display, False);
    }
    ~DisplayWatch() { XCloseDisplay(display); }

    bool trace = false;

    // Reads every event that has arrived; returns whether the screen changed.
    bool readEvents() {
        bool changed = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&event);
                lastChange = nowMs();
                changed = true;
                if (trace)
                    std::fprintf(stderr, "  %10.2f damage %dx%d+%d+%d\n", lastChange, d->area.width,
                                 d->area.height, d->area.x, d->area.y);
            } else if (event.type == MapNotify && !event.xmap.override_redirect) {
                mapped.push_back(event.xmap.window);
                if (trace) std::fprintf(stderr, "  %10.2f map 0x%lx\n", nowMs(), event.xmap.window);
            } else if (event.type == MapNotify) {
                ++popupsMapped;
            } else if (event.type == DestroyNotify) {
                mapped.erase(std::remove(mapped.begin(), mapped.end(), event.xdestroywindow.window),
                             mapped.end());
            }
        }
        return changed;
    }

    // Waits for the repaint that follows `since`: the first change, then changes until the
    // screen stays unchanged for quietMs. Returns the time from `since` to the last change,
    // or a negative number when nothing changed within timeoutMs.
    double repaintAfter(double since, double quietMs, double timeoutMs) {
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

    // Waits until the screen has not changed for quietMs.
    void settle(double quietMs) {
        XSync(display, False);
        readEvents();
        double last = nowMs();
        while (nowMs() - last < quietMs) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(quietMs - (nowMs() - last)) + 1);
            if (readEvents()) last = lastChange;
        }
    }

    void key(KeySym symbol, bool press) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), press ? True : False,
                          CurrentTime);
    }
    // Presses and releases a key; returns the time just before the press was sent.
    double type(KeySym symbol) {
        readEvents();
        const double at = nowMs();
        key(symbol, true);
        key(symbol, false);
        XFlush(display);
        return at;
    }

    // A click of the first mouse button at (x, y) of the window.
    void click(Window window, int x, int y) {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    void focus(Window window) {
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XFlush(display);
    }

    void size(Window window, int& width, int& height) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        width = attributes.width;
        height = attributes.height;
    }

    Display* display = nullptr;
    Window root = 0;
    int damageEvent = 0;
    double lastChange = 0;
    std::vector<Window> mapped;  // top-level windows, in the order they were mapped
    int popupsMapped = 0;        // menus and other override-redirect windows
};

class Process {
  public:
    Process(const std::vector<std::string>& argv) {
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("cannot start " + argv[0]);
    }
    ~Process() { stop(); }
    // SIGTERM, as the desktop's logout sends; SIGKILL after five seconds.
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                return;
            }
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
    bool running() { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

  private:
    pid_t pid = 0;
};

using Figures = std::map<std::string, std::vector<double>>;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Round {
  public:
    Round(DisplayWatch& display, const Options& roundOptions, Figures& roundFigures,
          const std::string& roundKind)
        : screen(display), options(roundOptions), figures(roundFigures), kind(roundKind) {}

    // Starts the program and times its first paint; returns its window.
    Window start(const std::vector<std::string>& argv) {
        screen.settle(options.quietMs);
        screen.mapped.clear();
        const double at = nowMs();
        process = std::make_unique<Process>(argv);
        const double shown = screen.repaintAfter(at, options.quietMs, 10000);
        if (shown < 0 || screen.mapped.empty()) throw Failure(kind + ": no window painted");
        if (screen.mapped.size() > 1) throw Failure(kind + ": more than one window at start");
        record("start-up", shown);
        window = screen.mapped.front();
        return window;
    }

    void record(const std::string& scenario, double ms) {
        figures[scenario + "|" + kind].push_back(ms);
        if (options.trace)
            std::fprintf(stderr, "%s %s: %.2f ms\n", kind.c_str(), scenario.c_str(), ms);
    }

    // Presses a key and waits for what it changes; returns the time to the last repaint.
    double press(KeySym symbol, const char* what) {
        const double at = screen.type(symbol);
        const double took = screen.repaintAfter(at, options.quietMs, 3000);
        if (took < 0) throw Failure(kind + ": nothing repainted after " + what);
        return took;
    }

    void focusWindow() {
        screen.focus(window);
        screen.settle(options.quietMs);
    }

    // Opens 集計 from the menu bar with the keyboard; the first entry is selected.
    void openSummaryMenu() {
        focusWindow();
        const int popups = screen.popupsMapped;
        screen.key(XK_Alt_L, true);
        screen.key(XK_Alt_L, false);
        XFlush(screen.display);
        screen.settle(options.quietMs);
        for (KeySym k : {XK_Right, XK_Right, XK_Down}) press(k, "a menu key");
        if (screen.popupsMapped == popups) throw Failure(kind + ": the menu 集計 did not open");
    }

    // Clicks into the box at (x, y) of the window, then types a digit and takes it back.
    void keystrokes(int count, int x, int y) {
        focusWindow();
        screen.click(window, x, y);
        screen.settle(options.quietMs);
        for (int i = 0; i < count; ++i) {
            record("keystroke", press(XK_7, "a digit"));
            press(XK_BackSpace, "BackSpace");
        }
    }

    void yearlySummary() {
        openSummaryMenu();
        press(XK_Down, "a menu key");  // 一年の集計
        record("summary", press(XK_Return, "一年の集計"));
    }

    void openChart() {
        openSummaryMenu();
        press(XK_Up, "a menu key");  // the last entry: カレンダーで見る
        press(XK_Up, "a menu key");  // グラフで見る
        const std::size_t windows = screen.mapped.size();
        record("chart", press(XK_Return, "グラフで見る"));
        if (screen.mapped.size() != windows + 1) throw Failure(kind + ": no chart window opened");
    }

    void openCalendar() {
        openSummaryMenu();
        press(XK_Up, "a menu key");  // the last entry: カレンダーで見る
        const std::size_t windows = screen.mapped.size();
        record("calendar", press(XK_Return, "カレンダーで見る"));
        if (screen.mapped.size() != windows + 1)
            throw Failure(kind + ": no calendar window opened");
    }

    void chartUpdates(int count) {
        for (int i = 0; i < count; ++i) {
            openSummaryMenu();  // 月の集計 selected
            record("chart update", press(XK_Return, "月の集計"));
            openSummaryMenu();
            press(XK_Down, "a menu key");
            record("chart update", press(XK_Return, "一年の集計"));
        }
    }

    void end() {
        if (process && !process->running()) throw Failure(kind + ": the program ended by itself");
        process.reset();
    }

  private:
    DisplayWatch& screen;
    const Options& options;
    Figures& figures;
    std::string kind;
    std::unique_ptr<Process> process;
    Window window = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--rounds") {
            o.rounds = std::stoi(value());
        } else if (a == "--quiet") {
            o.quietMs = std::stod(value());
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--bare") {
            o.bare = value();
        } else if (a == "--replica") {
            o.replica = value();
        } else if (a == "--description") {
            o.description = value();
        } else if (a == "--program") {
            o.program = value();
        } else if (a == "--compare") {
            o.compare = value();
        } else if (a == "--folder") {
            o.folder = value();
        } else if (a == "--empty-folder") {
            o.emptyFolder = value();
        } else if (a == "--box") {
            const std::string xy = value();
            const std::size_t comma = xy.find(',');
            if (comma == std::string::npos) throw std::runtime_error("--box needs X,Y");
            o.boxX = std::stoi(xy.substr(0, comma));
            o.boxY = std::stoi(xy.substr(comma + 1));
        } else {
            throw std::runtime_error("unknown argument " + a);
        }
    }
    if (o.bare.empty() || o.program.empty() || o.folder.empty())
        throw std::runtime_error("--bare, --program and --folder are needed");
    if (o.replica.empty() != o.description.empty())
        throw std::runtime_error("--replica and --description go together");
    return o;
}

struct Kind {
    std::string name;
    std::string program;    // empty: the bare window
    std::string folder;     // empty with a program: the replica, given its description
    bool scenarios = true;  // false: start-up only
};

// A round leaves unsaved entries behind, which the program keeps as a recovery copy in
// $XDG_STATE_HOME/mirutecho/recovery when it is ended; every start is to be an ordinary
// one, with nothing to offer back.
void removeRecoveryCopies() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state == nullptr || *state == 0) return;
    const std::string folder = std::string(state) + "/mirutecho/recovery";
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((folder + "/" + name).c_str());
        }
        closedir(dir);
    }
}

// One process of a kind through its scenarios; returns its window's size as WxH.
std::string runKind(DisplayWatch& screen, const Options& options, Figures& figures,
                    const Kind& kind, const std::string& bareSize) {
    Round r(screen, options, figures, kind.name);
    removeRecoveryCopies();
    const Window window = kind.program.empty() ? r.start({options.bare, "--size", bareSize})
                          : kind.folder.empty()
                              ? r.start({kind.program, options.description, "--stay"})
                              : r.start({kind.program, "--folder", kind.folder});
    int width = 0;
    int height = 0;
    screen.size(window, width, height);
    if (kind.scenarios) {
        constexpr int kKeystrokes = 5;
        constexpr int kChartUpdates = 2;
        r.keystrokes(kKeystrokes, options.boxX, options.boxY);
        r.yearlySummary();
        r.openChart();
        r.chartUpdates(kChartUpdates);
        r.openCalendar();
    }
    r.end();
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        DisplayWatch screen;
        screen.trace = options.trace;
        std::vector<Kind> kinds = {{"bare", "", "", true},
                                   {"program", options.program, options.folder, true}};
        if (!options.compare.empty())
            kinds.push_back({"compare", options.compare, options.folder, true});
        if (!options.emptyFolder.empty())
            kinds.push_back({"no ledger", options.program, options.emptyFolder, false});
        if (!options.replica.empty()) kinds.push_back({"replica", options.replica, "", false});

        // Round 0 warms the caches and learns the size of the program's window, which the
        // bare window then takes; it is not counted.
        Figures warmup;
        const std::string size = runKind(screen, options, warmup, kinds[1], "");
        for (const Kind& kind : kinds) runKind(screen, options, warmup, kind, size);
        Figures figures;
        for (int round = 1; round <= options.rounds; ++round) {
            for (std::size_t k = 0; k < kinds.size(); ++k)
                runKind(screen, options, figures, kinds[(k + round) % kinds.size()], size);
            std::fprintf(stderr, "\rround %d of %d", round, options.rounds);
        }
        std::fprintf(stderr, "\n");

        struct Line {
            const char* scenario;
            const char* label;
            const char* floor;
        };
        const Line lines[] = {
            {"start-up", "start-up to first paint", "bare window"},
            {"keystroke", "digit typed, total repainted", "line edit and label"},
            {"summary", "yearly summary, last repaint", "menu entry sets label"},
            {"chart", "chart's first opening", "second window opens"},
            {"chart update", "summary with the chart open", "both labels set"},
            {"calendar", "calendar's first opening", "second window opens"},
        };
        std::printf(
            "End to end through the display (XTest input to XDamage repaint), %d rounds "
            "round-robin, a repaint ends after %.0f ms unchanged; window %s\n",
            options.rounds, options.quietMs, size.c_str());
        std::printf("%-30s %-10s %9s %9s   %-22s %9s %7s\n", "", "", "median ms", "max ms", "floor",
                    "floor ms", "ratio");
        for (const Line& l : lines) {
            const double floor = median(figures[std::string(l.scenario) + "|bare"]);
            for (const Kind& kind : kinds) {
                if (kind.name == "bare") continue;
                const auto it = figures.find(std::string(l.scenario) + "|" + kind.name);
                if (it == figures.end()) continue;
                const double m = median(it->second);
                const double worst = *std::max_element(it->second.begin(), it->second.end());
                std::printf("%-30s %-10s %9.2f %9.2f   %-22s %9.2f %7.2f\n", l.label,
                            kind.name.c_str(), m, worst, l.floor, floor, floor > 0 ? m / floor : 0);
            }
            // The second floor of the start-up: the same window, in bare Qt.
            const auto replica = figures.find(std::string(l.scenario) + "|replica");
            if (replica == figures.end()) continue;
            const double sameWindow = median(replica->second);
            for (const char* name : {"program", "compare"}) {
                const auto it = figures.find(std::string(l.scenario) + "|" + name);
                if (it == figures.end()) continue;
                const double m = median(it->second);
                const double worst = *std::max_element(it->second.begin(), it->second.end());
                std::printf("%-30s %-10s %9.2f %9.2f   %-22s %9.2f %7.2f\n", l.label, name, m,
                            worst, "same window, bare Qt", sameWindow,
                            sameWindow > 0 ? m / sameWindow : 0);
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\ne2e_driver: %s\n", e.what());
        return 1;
    }
}
