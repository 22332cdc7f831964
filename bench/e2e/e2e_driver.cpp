// Drives programs through an X display as a person does and times what the person waits
// for: from an XTest key press, mouse click (or the process start) to the last repaint that
// follows it, seen through XDamage on the root window. No process is started for an input,
// so only the program's own work and the display's are in the figures.
//
// Each round starts every program twice, in a rotating order: once driven by the keyboard,
// once by the mouse, each a fresh process, so that every first opening is a first one:
//   start-up       process start → first paint of the window (the paint's last damage),
//                  with the peak memory at that paint (VmHWM)
//   keystroke      a digit typed into the first amount box → its total repainted
//   summary        集計 → 一年の集計 → the last repaint
//   save           a digit typed, then 保存 (the button, or Ctrl+S) → the box 保存完了 shown
//   chart          集計 → グラフで見る, its first opening in the process → the last repaint
//   chart update   集計 → 月の集計 / 一年の集計 with the chart open (keyboard only)
//   calendar       集計 → カレンダーで見る, its first opening in the process → the last repaint
// By keyboard the menus are walked with Alt and the arrows at a person's pace (each key once
// the screen has settled), the entry chosen with Enter, 保存 is Ctrl+S; by mouse the menu
// title is clicked, then the entry (the pointer moves onto it --hover MS before the press,
// default 0: the press comes with the pointer's arrival), 保存 is the button. Times run
// from the last input sent (Enter, the press of the click).
//
// Usage: e2e_driver [--rounds N] [--quiet MS] [--hover MS] [--trace] --bare PATH
//                   --bare-places FILE --places FILE [--replica PATH --description FILE]
//                   --program PATH [--compare PATH] --folder DIR [--largest-folder DIR]
//                   [--empty-folder DIR]
// --program (and --compare, another build of it) is started as "PATH --folder DIR" on a
// full-year ledger, with --largest-folder on the largest ledger too, and with
// --empty-folder once more without a ledger for its start-up; --bare as
// "PATH --size WxH", the size of the program's window. --places and --bare-places say
// where to click in each (Places.h). --replica, the program's window rebuilt from plain Qt
// widgets (bench/startup/startup_replica.cpp), is started as "PATH FILE --stay" for its
// start-up only, the second floor of the program's start-up. The ledger folders are put
// back as they were after every save. Prints the median and the worst of every figure,
// its floor's median and the ratio of the medians; the floor of a save is also the same
// bytes written to the ledger's folder with one write and one fsync per file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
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
    double hoverMs = 0;   // the pointer rests on a menu entry this long before the press
    bool trace = false;
    std::string bare, program, compare, folder, largestFolder, emptyFolder, replica, description;
    std::string places, barePlaces;
};

// Where to click in a window (Places.h): "menu\tTITLE", "entry\tTITLE\tTEXT", "box", "save".
struct Places {
    std::map<std::string, std::pair<int, int>> at;

    static Places read(const std::string& path) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        Places p;
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
            if (fields.size() < 3) continue;
            std::string key = fields[0];
            for (std::size_t i = 1; i + 2 < fields.size(); ++i) key += "\t" + fields[i];
            p.at[key] = {std::stoi(fields[fields.size() - 2]), std::stoi(fields.back())};
        }
        return p;
    }
    std::pair<int, int> of(const std::string& key) const {
        const auto it = at.find(key);
        if (it == at.end()) throw std::runtime_error("no place for " + key);
        return it->second;
    }
    // The entry of that menu with that text.
    std::pair<int, int> entry(const std::string& menu, const std::string& text) const {
        return of("entry\t" + menu + "\t" + text);
    }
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
                lastPopup = event.xmap.window;
            } else if (event.type == DestroyNotify) {
                mapped.erase(std::remove(mapped.begin(), mapped.end(), event.xdestroywindow.window),
                             mapped.end());
            }
        }
        return changed;
    }

    // Waits for the repaint that follows `since`: the first change (once `ready` holds, when
    // given: a window mapped, say), then changes until the screen stays unchanged for
    // quietMs. Returns the time from `since` to the last change, or a negative number when
    // nothing changed (or `ready` did not hold) within timeoutMs.
    double repaintAfter(double since, double quietMs, double timeoutMs,
                        const std::function<bool()>& ready = {}) {
        bool changed = false;
        double last = since;
        for (;;) {
            if (changed && ready && !ready()) changed = false;  // not yet what is waited for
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

    // Moves the pointer to (x, y) of the window, waits hoverMs, and clicks the first mouse
    // button there; returns the time just before the press was sent.
    double click(Window window, int x, int y, double hoverMs = 0) {
        readEvents();
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        if (hoverMs > 0) {
            XFlush(display);
            const double until = nowMs() + hoverMs;
            while (nowMs() < until) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, static_cast<int>(until - nowMs()) + 1);
                readEvents();
            }
        }
        const double at = nowMs();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        return at;
    }

    void focus(Window window) {
        XRaiseWindow(display, window);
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
    Window lastPopup = 0;        // the last of them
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
    // The peak resident memory so far, in KiB (VmHWM).
    double peakKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
        return 0;
    }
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

// The files of a ledger folder (not its subfolders), to put back after a save, and to
// write plainly as the floor of a save.
struct FolderFiles {
    std::string folder;
    std::map<std::string, std::string> files;  // name → bytes

    static FolderFiles read(const std::string& folder) {
        FolderFiles f{folder, {}};
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string path = folder + "/" + entry->d_name;
                struct stat st {};
                if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                std::ifstream in(path, std::ios::binary);
                f.files[entry->d_name] = std::string(std::istreambuf_iterator<char>(in), {});
            }
            closedir(dir);
        }
        return f;
    }
    static bool write(const std::string& path, const std::string& bytes, bool sync) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        const bool ok = done == bytes.size() && (!sync || fsync(fd) == 0);
        return close(fd) == 0 && ok;
    }
    void putBack() const {
        for (const auto& [name, bytes] : files)
            if (!write(folder + "/" + name, bytes, false))
                throw std::runtime_error("cannot put back " + folder + "/" + name);
    }
    // The ledger's files (all but the start file M_sys) written beside them with one write
    // and one fsync each; returns the milliseconds it took.
    double writeFloor() const {
        const double at = nowMs();
        for (const auto& [name, bytes] : files)
            if (name != "M_sys" && !write(folder + "/floor-" + name, bytes, true))
                throw std::runtime_error("cannot write in " + folder);
        const double took = nowMs() - at;
        for (const auto& [name, bytes] : files) unlink((folder + "/floor-" + name).c_str());
        return took;
    }
};

using Figures = std::map<std::string, std::vector<double>>;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How a session is driven.
enum class By { Keyboard, Mouse };

class Round {
  public:
    Round(DisplayWatch& display, const Options& roundOptions, Figures& roundFigures,
          const std::string& roundKind, const Places& roundPlaces, By drivenBy)
        : screen(display),
          options(roundOptions),
          figures(roundFigures),
          kind(roundKind),
          places(roundPlaces),
          by(drivenBy) {}

    // Starts the program and times its first paint; returns its window.
    Window start(const std::vector<std::string>& argv) {
        screen.settle(options.quietMs);
        screen.mapped.clear();
        const double at = nowMs();
        process = std::make_unique<Process>(argv);
        const double shown = screen.repaintAfter(at, options.quietMs, 10000,
                                                 [this] { return !screen.mapped.empty(); });
        if (shown < 0 || screen.mapped.empty()) throw Failure(kind + ": no window painted");
        if (screen.mapped.size() > 1) throw Failure(kind + ": more than one window at start");
        record("start-up", shown, false);
        record("peak memory", process->peakKiB() / 1024, false);
        window = screen.mapped.front();
        return window;
    }

    // A figure of this kind; `bySession` files it under the keyboard's or the mouse's.
    void record(const std::string& scenario, double value, bool bySession = true) {
        const std::string name =
            bySession ? scenario + (by == By::Keyboard ? " key" : " mouse") : scenario;
        figures[name + "|" + kind].push_back(value);
        if (options.trace) std::fprintf(stderr, "%s %s: %.2f\n", kind.c_str(), name.c_str(), value);
    }

    // Waits for what an input sent at `at` changes; returns the time to the last repaint.
    double repaint(double at, const char* what, const std::function<bool()>& ready = {}) {
        const double took = screen.repaintAfter(at, options.quietMs, 5000, ready);
        if (took < 0) throw Failure(kind + ": nothing repainted after " + what);
        return took;
    }

    // Presses a key and waits for what it changes; returns the time to the last repaint.
    double press(KeySym symbol, const char* what, const std::function<bool()>& ready = {}) {
        return repaint(screen.type(symbol), what, ready);
    }

    void focusWindow() {
        screen.focus(window);
        screen.settle(options.quietMs);
    }

    // Opens 集計: by keyboard from the menu bar (the first entry is then selected), by
    // mouse with a click on its title; once more when the window let the first go by (an
    // earlier build does, once its chart has been opened).
    void openSummaryMenu() {
        focusWindow();
        const int popups = screen.popupsMapped;
        if (by == By::Keyboard) {
            for (int attempt = 0; attempt < 3 && screen.popupsMapped == popups; ++attempt) {
                if (attempt > 0) {
                    if (options.trace) std::fprintf(stderr, "%s: Alt again\n", kind.c_str());
                    screen.type(XK_Escape);
                    focusWindow();
                }
                screen.key(XK_Alt_L, true);
                screen.key(XK_Alt_L, false);
                XFlush(screen.display);
                screen.settle(options.quietMs);
                // Not to be waited on: a key the menu bar let go by may change nothing.
                for (KeySym k : {XK_Right, XK_Right, XK_Down})
                    screen.repaintAfter(screen.type(k), options.quietMs, 1000);
            }
        } else {
            const auto [x, y] = places.of("menu\t集計");
            for (int attempt = 0; attempt < 2 && screen.popupsMapped == popups; ++attempt) {
                if (attempt > 0 && options.trace)
                    std::fprintf(stderr, "%s: clicked again\n", kind.c_str());
                screen.repaintAfter(screen.click(window, x, y), options.quietMs, 1500,
                                    [&] { return screen.popupsMapped > popups; });
            }
        }
        if (screen.popupsMapped == popups) throw Failure(kind + ": the menu 集計 did not open");
    }

    // Where the title 集計 lies in this build's window, found with the keyboard: its menu's
    // popup opens under the title's left end, below the menu bar.
    std::pair<int, int> findSummaryTitle() {
        const By was = by;
        by = By::Keyboard;
        openSummaryMenu();
        by = was;
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(screen.display, screen.lastPopup, window, 0, 0, &x, &y, &child);
        for (int i = 0; i < 2; ++i) screen.type(XK_Escape);
        screen.settle(options.quietMs);
        return {x + 12, y / 2};
    }

    // Chooses the entry of the open menu 集計: by keyboard `ups` times Up from the first
    // entry (or `downs` times Down), then Enter; by mouse a click on it. Returns the time
    // from Enter or the press to the last repaint (with `ready` holding).
    double choose(const std::string& entry, int downs, int ups, const char* what,
                  const std::function<bool()>& ready = {}) {
        if (by == By::Keyboard) {
            for (int i = 0; i < downs; ++i) press(XK_Down, "a menu key");
            for (int i = 0; i < ups; ++i) press(XK_Up, "a menu key");
            return press(XK_Return, what, ready);
        }
        const auto [x, y] = places.entry("集計", entry);
        return repaint(screen.click(screen.lastPopup, x, y, options.hoverMs), what, ready);
    }

    // Clicks into the first amount box, then types a digit and takes it back.
    void keystrokes(int count) {
        clickBox();
        for (int i = 0; i < count; ++i) {
            record("keystroke", press(XK_7, "a digit"), false);
            press(XK_BackSpace, "BackSpace");
        }
    }

    void clickBox() {
        focusWindow();
        const auto [x, y] = places.of("box");
        screen.click(window, x, y);
        screen.settle(options.quietMs);
    }

    void yearlySummary() {
        openSummaryMenu();
        record("summary", choose("一年の集計", 1, 0, "一年の集計"));
    }

    // A digit typed into the first amount box, then 保存 until the box 保存完了 is shown;
    // the box is then closed with Enter.
    void save() {
        clickBox();
        press(XK_7, "a digit");
        const std::size_t windows = screen.mapped.size();
        auto shown = [&] { return screen.mapped.size() > windows; };
        double took = 0;
        if (by == By::Keyboard) {
            screen.readEvents();
            const double at = nowMs();
            screen.key(XK_Control_L, true);
            screen.key(XK_s, true);
            screen.key(XK_s, false);
            screen.key(XK_Control_L, false);
            XFlush(screen.display);
            took = repaint(at, "Ctrl+S", shown);
        } else {
            const auto [x, y] = places.of("save");
            took = repaint(screen.click(window, x, y), "保存", shown);
        }
        if (!shown()) throw Failure(kind + ": no box after 保存");
        record("save", took);
        const Window box = screen.mapped.back();
        screen.focus(box);
        screen.settle(options.quietMs);
        press(XK_Return, "Enter in 保存完了");
        screen.settle(options.quietMs);
        if (std::find(screen.mapped.begin(), screen.mapped.end(), box) != screen.mapped.end())
            throw Failure(kind + ": the box 保存完了 stayed");
        saved = true;
    }

    void openChart() {
        openSummaryMenu();
        const std::size_t windows = screen.mapped.size();
        record("chart", choose("グラフで見る", 0, 2, "グラフで見る",
                               [&] { return screen.mapped.size() > windows; }));
        if (screen.mapped.size() != windows + 1) throw Failure(kind + ": no chart window opened");
    }

    void openCalendar() {
        openSummaryMenu();
        const std::size_t windows = screen.mapped.size();
        record("calendar", choose("カレンダーで見る", 0, 1, "カレンダーで見る",
                                  [&] { return screen.mapped.size() > windows; }));
        if (screen.mapped.size() != windows + 1)
            throw Failure(kind + ": no calendar window opened");
    }

    void chartUpdates(int count) {
        for (int i = 0; i < count; ++i) {
            openSummaryMenu();  // 月の集計 selected
            record("chart update", press(XK_Return, "月の集計"), false);
            openSummaryMenu();
            press(XK_Down, "a menu key");
            record("chart update", press(XK_Return, "一年の集計"), false);
        }
    }

    void end() {
        if (process && !process->running()) throw Failure(kind + ": the program ended by itself");
        process.reset();
    }

    bool saved = false;

  private:
    DisplayWatch& screen;
    const Options& options;
    Figures& figures;
    std::string kind;
    const Places& places;
    By by;
    std::unique_ptr<Process> process;
    Window window = 0;
};

// `text` padded with spaces to `columns` columns of a terminal, a CJK character taking two.
std::string padded(const std::string& text, int columns) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += bytes >= 3 ? 2 : 1;
        i += static_cast<std::size_t>(bytes);
    }
    return text + std::string(static_cast<std::size_t>(std::max(0, columns - width)), ' ');
}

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
        } else if (a == "--hover") {
            o.hoverMs = std::stod(value());
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--bare") {
            o.bare = value();
        } else if (a == "--bare-places") {
            o.barePlaces = value();
        } else if (a == "--places") {
            o.places = value();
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
        } else if (a == "--largest-folder") {
            o.largestFolder = value();
        } else if (a == "--empty-folder") {
            o.emptyFolder = value();
        } else {
            throw std::runtime_error("unknown argument " + a);
        }
    }
    if (o.bare.empty() || o.program.empty() || o.folder.empty() || o.places.empty() ||
        o.barePlaces.empty())
        throw std::runtime_error(
            "--bare, --bare-places, --program, --places and --folder are needed");
    if (o.replica.empty() != o.description.empty())
        throw std::runtime_error("--replica and --description go together");
    return o;
}

struct Kind {
    std::string name;
    std::string program;                 // empty: the bare window
    std::string folder;                  // empty with a program: the replica, given its description
    bool scenarios = true;               // false: start-up only
    const FolderFiles* files = nullptr;  // the ledger's folder as it was, put back after a save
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

constexpr int kKeystrokes = 8;
constexpr int kChartUpdates = 1;

// The places of the program's window with the title 集計 where this kind's build has it
// (another build's menu bar may be drawn otherwise; the entries are the same).
Places placesFound(DisplayWatch& screen, const Options& options, const Kind& kind,
                   const Places& places) {
    Figures unused;
    Round r(screen, options, unused, kind.name, places, By::Keyboard);
    removeRecoveryCopies();
    r.start({kind.program, "--folder", kind.folder});
    Places found = places;
    found.at["menu\t集計"] = r.findSummaryTitle();
    const auto [x, y] = found.of("menu\t集計");
    if (options.trace) std::fprintf(stderr, "%s: 集計 at %d,%d\n", kind.name.c_str(), x, y);
    r.end();
    return found;
}

// One process of a kind through the scenarios of one way of driving it; returns its
// window's size as WxH.
std::string runKind(DisplayWatch& screen, const Options& options, Figures& figures,
                    const Kind& kind, By by, const Places& places, const std::string& bareSize) {
    Round r(screen, options, figures, kind.name, places, by);
    removeRecoveryCopies();
    const Window window = kind.program.empty() ? r.start({options.bare, "--size", bareSize})
                          : kind.folder.empty()
                              ? r.start({kind.program, options.description, "--stay"})
                              : r.start({kind.program, "--folder", kind.folder});
    int width = 0;
    int height = 0;
    screen.size(window, width, height);
    if (kind.scenarios) {
        if (by == By::Keyboard) r.keystrokes(kKeystrokes);
        r.yearlySummary();
        r.save();
        // By mouse the chart comes last: an earlier build lets the clicks after its
        // chart's first opening go by.
        if (by == By::Mouse) r.openCalendar();
        r.openChart();
        if (by == By::Keyboard) {
            r.chartUpdates(kChartUpdates);
            r.openCalendar();
        }
    }
    r.end();
    if (r.saved && kind.files != nullptr) {
        kind.files->putBack();
        figures["write+fsync|" + kind.name].push_back(kind.files->writeFloor());
    }
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        const Places programPlaces = Places::read(options.places);
        const Places barePlaces = Places::read(options.barePlaces);
        DisplayWatch screen;
        screen.trace = options.trace;
        const FolderFiles year = FolderFiles::read(options.folder);
        const FolderFiles largest = options.largestFolder.empty()
                                        ? FolderFiles{}
                                        : FolderFiles::read(options.largestFolder);
        std::vector<Kind> kinds = {{"bare", "", "", true},
                                   {"program", options.program, options.folder, true, &year}};
        if (!options.largestFolder.empty())
            kinds.push_back({"program L", options.program, options.largestFolder, true, &largest});
        if (!options.compare.empty()) {
            kinds.push_back({"compare", options.compare, options.folder, true, &year});
            if (!options.largestFolder.empty())
                kinds.push_back(
                    {"compare L", options.compare, options.largestFolder, true, &largest});
        }
        if (!options.emptyFolder.empty())
            kinds.push_back({"no ledger", options.program, options.emptyFolder, false});
        if (!options.replica.empty()) kinds.push_back({"replica", options.replica, "", false});
        const Places comparePlaces =
            options.compare.empty()
                ? programPlaces
                : placesFound(screen, options, {"compare", options.compare, options.folder},
                              programPlaces);
        auto placesOf = [&](const Kind& k) -> const Places& {
            return k.name == "bare"                  ? barePlaces
                   : k.name.rfind("compare", 0) == 0 ? comparePlaces
                                                     : programPlaces;
        };

        // Round 0 warms the caches and learns the size of the program's window, which the
        // bare window then takes; it is not counted.
        Figures warmup;
        const std::string size =
            runKind(screen, options, warmup, kinds[1], By::Keyboard, programPlaces, "");
        for (const Kind& kind : kinds)
            for (By by : {By::Keyboard, By::Mouse})
                runKind(screen, options, warmup, kind, by, placesOf(kind), size);
        Figures figures;
        for (int round = 1; round <= options.rounds; ++round) {
            const std::size_t n = kinds.size();
            for (std::size_t k = 0; k < 2 * n; ++k) {
                const std::size_t at = (k + round) % (2 * n);
                const Kind& kind = kinds[at % n];
                const By by = (at / n + round) % 2 ? By::Mouse : By::Keyboard;
                runKind(screen, options, figures, kind, by, placesOf(kind), size);
            }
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
            {"summary key", "一年の集計 by keyboard", "menu entry sets label"},
            {"summary mouse", "一年の集計 by mouse", "menu entry sets label"},
            {"save key", "Ctrl+S → 保存完了 shown", "box shown"},
            {"save mouse", "保存 click → 保存完了 shown", "box shown"},
            {"chart key", "chart's first opening, key", "second window opens"},
            {"chart mouse", "chart's first opening, mouse", "second window opens"},
            {"chart update", "summary with the chart open", "both labels set"},
            {"calendar key", "calendar's first opening, key", "second window opens"},
            {"calendar mouse", "calendar's first opening, mouse", "second window opens"},
            {"peak memory", "peak memory at first paint, MiB", "bare window"},
        };
        std::printf(
            "End to end through the display (XTest input to XDamage repaint), %d rounds "
            "round-robin, a repaint ends after %.0f ms unchanged, the pointer rests %.0f ms on "
            "an entry before the press; window %s. Kinds: program, compare (COMPARE), a full "
            "year; L: the largest ledger\n",
            options.rounds, options.quietMs, options.hoverMs, size.c_str());
        std::printf("%-34s %-10s %9s %9s   %-22s %9s %7s\n", "", "", "median ms", "max ms", "floor",
                    "floor ms", "ratio");
        auto row = [](const char* label, const std::string& kind, const std::vector<double>& v,
                      const char* floorName, double floor) {
            const double m = median(v);
            const double worst = *std::max_element(v.begin(), v.end());
            std::printf("%s %-10s %9.2f %9.2f   %-22s %9.2f %7.2f\n", padded(label, 34).c_str(),
                        kind.c_str(), m, worst, floorName, floor, floor > 0 ? m / floor : 0);
        };
        for (const Line& l : lines) {
            const double floor = median(figures[std::string(l.scenario) + "|bare"]);
            for (const Kind& kind : kinds) {
                if (kind.name == "bare") continue;
                const auto it = figures.find(std::string(l.scenario) + "|" + kind.name);
                if (it == figures.end() || it->second.empty()) continue;
                row(l.label, kind.name, it->second, l.floor, floor);
                // The second floor of the start-up and its memory: the same window, in bare
                // Qt; of a save: its bytes written with write + fsync.
                const bool start = std::strcmp(l.scenario, "start-up") == 0 ||
                                   std::strcmp(l.scenario, "peak memory") == 0;
                const auto replica = figures.find(std::string(l.scenario) + "|replica");
                if (start && kind.files != nullptr && replica != figures.end())
                    row(l.label, kind.name, it->second, "same window, bare Qt",
                        median(replica->second));
                const auto disk = figures.find("write+fsync|" + kind.name);
                if (std::strncmp(l.scenario, "save", 4) == 0 && disk != figures.end())
                    row(l.label, kind.name, it->second, "write + fsync", median(disk->second));
            }
        }
        for (const Kind& kind : kinds) {
            const auto disk = figures.find("write+fsync|" + kind.name);
            if (disk != figures.end() && kind.name != "bare")
                std::printf("%-34s %-10s %9.2f %9.2f\n", "its files written, write + fsync",
                            kind.name.c_str(), median(disk->second),
                            *std::max_element(disk->second.begin(), disk->second.end()));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\ne2e_driver: %s\n", e.what());
        return 1;
    }
}
