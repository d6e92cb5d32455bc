/*
 * Looks at the X display through Xlib for the GUI tests. It finds whether a window manager has
 * announced itself, starts openbox when none has and stops it again, and finds a window of this
 * process with its frame. Each query opens its own Connection, which silences X errors while open
 * and puts the previous handler back when it closes. startedWindowManager holds the pid of the
 * openbox this process forked, and links StartWindowManager to StopWindowManager.
 */
#include "support/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Zero when this process has started no manager or has already reaped it.
pid_t startedWindowManager = 0;

// A connection of its own to the display, on which a window that goes away while it is being
// looked at is no error: the toolkit's windows and the window manager's come and go meanwhile.
class Connection {
public:
    // The handler is swapped only when the display opened, and the destructor restores it only
    // then.
    Connection() : display_(XOpenDisplay(nullptr)) {
        if (display_)
            toolkitHandler_ = XSetErrorHandler(IgnoreError);
    }
    ~Connection() {
        if (!display_)
            return;
        // Syncing first lets errors from requests still in flight reach IgnoreError rather than
        // the restored handler.
        XSync(display_, False);
        XSetErrorHandler(toolkitHandler_);
        XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* get() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }

private:
    static int IgnoreError(Display*, XErrorEvent*) { return 0; }

    Display* display_;
    // Error handlers are the process's, shared with the toolkit's own connection.
    int (*toolkitHandler_)(Display*, XErrorEvent*) = nullptr;
};

// The 32-bit items of the window's property of the type, none when it has no such property.
std::vector<long> Items(const Connection& x, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(x.get(), name, False);
    std::vector<long> items;
    // Reads up to 64 items from the start of the property and leaves it in place; anything but
    // 32-bit data gives no items.
    if (XGetWindowProperty(x.get(), window, property, 0, 64, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

bool ManagerAnnounced(const Connection& x) {
    // The root's property names a check window, which must carry the same property naming itself.
    const std::vector<long> check = Items(x, x.root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    // A manager that ended leaves its announcement behind; its check window then is gone.
    const std::vector<long> own =
        Items(x, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !own.empty() && own[0] == check[0];
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH is searched as empty, so nothing is found.
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Visits the window, then every descendant depth first; a window that vanished makes XQueryTree
// fail and ends the walk below it.
void Walk(const Connection& x, Window window, const std::function<void(Window)>& visit) {
    visit(window);
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.get(), window, &root, &parent, &children, &count))
        return;
    // The children are copied before XFree, so the recursion works on its own list.
    const std::vector<Window> kids(children, children + count);
    if (children)
        XFree(children);
    for (Window child : kids)
        Walk(x, child, visit);
}

std::string NameOf(const Connection& x, Window window) {
    char* name = nullptr;
    // A window without a name gives an empty string.
    if (!XFetchName(x.get(), window, &name) || !name)
        return {};
    std::string text(name);
    XFree(name);
    return text;
}

} // namespace

bool WindowManagerRuns() {
    const Connection x;
    return x.get() && ManagerAnnounced(x);
}

WindowManagerStart StartWindowManager() {
    // A manager already running is not recorded, so StopWindowManager leaves it alone.
    if (WindowManagerRuns())
        return {WindowManagerStart::Running, ""};
    if (!OnPath("openbox"))
        return {WindowManagerStart::NotInstalled,
                "no window manager runs on the display and openbox is not installed"};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return {WindowManagerStart::Failed, "openbox could not be started"};
    if (child == 0) {
        // The manager ends with the tests, even when they are killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect no signal would come, so the child leaves on
        // its own.
        if (getppid() != parent)
            _exit(1);
        // The manager's output goes to /dev/null, out of the tests' output.
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        execlp("openbox", "openbox", static_cast<char*>(nullptr));
        // Reached only when exec failed; 127 is the shell's code for a command not found.
        _exit(127);
    }
    startedWindowManager = child;
    // Polls every 20 ms for up to 20 s until the manager announces itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (WindowManagerRuns())
            return {WindowManagerStart::Running, ""};
        // A child that ended is reaped here and forgotten, so StopWindowManager does not signal
        // its pid.
        if (waitpid(child, nullptr, WNOHANG) == child) {
            startedWindowManager = 0;
            return {WindowManagerStart::Failed, "openbox ended without taking the display"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On timeout the manager that was started is ended and reaped before the failure is reported.
    StopWindowManager();
    return {WindowManagerStart::Failed, "openbox did not take the display within 20 s"};
}

void StopWindowManager() {
    if (startedWindowManager == 0)
        return;
    kill(startedWindowManager, SIGTERM);
    waitpid(startedWindowManager, nullptr, 0);
    startedWindowManager = 0;
}

std::optional<ScreenWindow> FindScreenWindow(const std::string& title) {
    const Connection x;
    if (!x.get())
        return std::nullopt;
    // Only windows whose _NET_WM_PID names this process count, so another program's window with
    // the same title is passed over.
    const long pid = getpid();
    std::optional<ScreenWindow> found;
    Walk(x, x.root(), [&](Window window) {
        XWindowAttributes attributes;
        // Once a window is found the rest of the walk does nothing; windows not viewable or titled
        // otherwise are skipped.
        if (found || !XGetWindowAttributes(x.get(), window, &attributes) ||
            attributes.map_state != IsViewable || NameOf(x, window) != title)
            return;
        const std::vector<long> owner = Items(x, window, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || owner[0] != pid)
            return;
        int left = 0, top = 0;
        Window child = None;
        // The window's origin in root coordinates; its size comes from the attributes.
        XTranslateCoordinates(x.get(), window, x.root(), 0, 0, &left, &top, &child);
        wxRect outer(left, top, attributes.width, attributes.height);
        // Left, right, top and bottom.
        const std::vector<long> extents = Items(x, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        const bool framed = extents.size() == 4;
        // The frame extents grow the rectangle outward: extents 2, 2, 20, 2 turn a 100 x 50 window
        // at (10, 40) into 104 x 72 at (8, 20).
        if (framed) {
            outer.x -= extents[0];
            outer.y -= extents[2];
            outer.width += extents[0] + extents[1];
            outer.height += extents[2] + extents[3];
        }
        found = ScreenWindow{outer, framed};
    });
    return found;
}
