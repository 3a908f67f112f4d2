/*
 * Runs a private Xvfb and works as one of its clients: input goes in as XTEST events, and the
 * screen comes back as the root window's pixels. Start spawns the server, learns its display
 * number through a pipe and connects, and only then makes the object, so the methods can count on
 * an open connection. Input and focus requests end in a sync, which waits for the X server to
 * process them but not for the program under test to react.
 */
#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace gw {

namespace {

::Display* Of(void* connection) {
    return static_cast<::Display*>(connection);
}

// The display number Xvfb writes to the descriptor it was given, once it takes connections.
std::optional<std::string> ReadDisplay(int fd, std::chrono::milliseconds patience) {
    std::string number;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        // Short polls let the deadline be checked even while Xvfb writes nothing.
        if (::poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        // End of file means the server went away before naming a display, so there is no use in
        // waiting on.
        if (::read(fd, &c, 1) != 1) return std::nullopt;
        // The number ends with a newline: "99" and a newline become ":99", the form XOpenDisplay
        // takes.
        if (c == '\n') return number.empty() ? std::nullopt : std::optional(":" + number);
        number += c;
    }
    return std::nullopt;
}

// A window can go between listing it and asking its name: the program under test makes and drops
// windows as it starts. Such a request fails with BadWindow, which Xlib's own handler turns into an
// exit; here it only means the window is not the one sought.
XErrorHandler xlibHandler = nullptr;
int IgnoreVanishedWindows(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    // Every other error goes on to the handler that was in place before this one.
    return xlibHandler != nullptr ? xlibHandler(display, error) : 0;
}

// The window of that name among the root's children and theirs.
Window FindNamed(::Display* display, Window under, const std::string& name) {
    char* own = nullptr;
    if (XFetchName(display, under, &own) != 0 && own != nullptr) {
        const bool match = name == own;
        XFree(own);
        if (match) return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // A window that has vanished has no children to search. 0 is no window's id, so it stands for
    // "not found" all the way up the recursion.
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = FindNamed(display, children[i], name);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

std::unique_ptr<XServer> XServer::Start(std::string& error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "no pipe for Xvfb";
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 3 is the one -displayfd names below; the copy made here stays open across exec,
    // while the pipe's own ends close.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // With a depth of 24 each colour has eight bits, which the shifts in Grab count on.
    const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp", "-noreset", nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    // The parent's write end must be closed before ReadDisplay runs: a server that dies early then
    // shows as end of file instead of using up the 20 seconds.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        error = "Xvfb is missing (./run setup installs xvfb)";
        return nullptr;
    }
    const std::optional<std::string> display = ReadDisplay(fds[0], std::chrono::seconds(20));
    ::close(fds[0]);
    ::Display* connection = display ? XOpenDisplay(display->c_str()) : nullptr;
    int event = 0, reply = 0, major = 0, minor = 0;
    // Connecting is not enough, since all keys, moves and clicks need XTEST. On failure the server
    // is stopped and collected here, as no object exists yet to do it.
    if (connection == nullptr || !XTestQueryExtension(connection, &event, &reply, &major, &minor)) {
        if (connection != nullptr) XCloseDisplay(connection);
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        error = display ? "Xvfb has no XTEST extension" : "Xvfb did not start";
        return nullptr;
    }
    // The handler belongs to the whole process, so it is set only once. Setting it again would
    // store it as its own predecessor, and an error other than BadWindow would then call it
    // without end.
    if (xlibHandler == nullptr) xlibHandler = XSetErrorHandler(IgnoreVanishedWindows);
    return std::unique_ptr<XServer>(new XServer(pid, *display, connection));
}

XServer::XServer(int pid, std::string display, void* connection)
    : pid_(pid), display_(std::move(display)), connection_(connection) {}

XServer::~XServer() {
    // The connection closes while the server still runs; Xlib treats a lost server as fatal and
    // would end the test process.
    XCloseDisplay(Of(connection_));
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

void XServer::Sync() {
    // False keeps events already queued instead of throwing them away.
    XSync(Of(connection_), False);
}

bool XServer::FocusWindow(const std::string& name, std::chrono::milliseconds patience) {
    ::Display* display = Of(connection_);
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        if (const Window window = FindNamed(display, DefaultRootWindow(display), name)) {
            XWindowAttributes attributes{};
            // A window can bear its name before it is mapped. Focusing one that is not viewable is
            // a BadMatch error, which IgnoreVanishedWindows does not swallow, so the loop tries
            // again until it shows.
            if (XGetWindowAttributes(display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
                Sync();
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void XServer::FocusAway() {
    ::Display* display = Of(connection_);
    // The root takes the focus, so no second window is needed to play the other program.
    XSetInputFocus(display, DefaultRootWindow(display), RevertToParent, CurrentTime);
    Sync();
}

unsigned XServer::Keycode(const std::string& keysym) {
    // A keysym name such as "Return" or "w" leads to a key alone: "W" gives the same key as "w",
    // with no Shift pressed.
    return XKeysymToKeycode(Of(connection_), XStringToKeysym(keysym.c_str()));
}

void XServer::KeyDown(const std::string& keysym) {
    XTestFakeKeyEvent(Of(connection_), Keycode(keysym), True, CurrentTime);
    Sync();
}

void XServer::KeyUp(const std::string& keysym) {
    XTestFakeKeyEvent(Of(connection_), Keycode(keysym), False, CurrentTime);
    Sync();
}

void XServer::Key(const std::string& keysym) {
    KeyDown(keysym);
    KeyUp(keysym);
}

void XServer::MoveTo(int x, int y) {
    // Screen -1 means the one the pointer is already on.
    XTestFakeMotionEvent(Of(connection_), -1, x, y, CurrentTime);
    Sync();
}

void XServer::MoveBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(Of(connection_), dx, dy, CurrentTime);
    Sync();
}

void XServer::Click(int x, int y) {
    MoveTo(x, y);
    // Button events carry no position of their own and happen where the pointer is, hence the move
    // first. Button 1 is the left one.
    XTestFakeButtonEvent(Of(connection_), 1, True, CurrentTime);
    XTestFakeButtonEvent(Of(connection_), 1, False, CurrentTime);
    Sync();
}

bool XServer::PointerHeld() {
    ::Display* display = Of(connection_);
    // X has no question for "who holds the pointer", so this tries to take it: AlreadyGrabbed
    // means another client has it. A grab that succeeds is given back at once, or it would keep
    // the pointer from the window under test.
    const int grabbed = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    if (grabbed == GrabSuccess) XUngrabPointer(display, CurrentTime);
    Sync();
    return grabbed == AlreadyGrabbed;
}

XServer::Picture XServer::Grab() {
    ::Display* display = Of(connection_);
    Picture picture;
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.rgb.reserve(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Red lies in the highest of the three bytes: 0x336699 is stored as 51, 102, 153.
            picture.rgb.push_back(uint8_t((pixel >> 16) & 0xff));
            picture.rgb.push_back(uint8_t((pixel >> 8) & 0xff));
            picture.rgb.push_back(uint8_t(pixel & 0xff));
        }
    }
    XDestroyImage(image);
    return picture;
}

Color XServer::Picture::At(int x, int y) const {
    // Rows follow one another without padding, three bytes to a pixel: at a width of 1280, pixel
    // (2, 1) starts at byte 3846. The point must lie inside the picture.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {float(rgb[i]) / 255, float(rgb[i + 1]) / 255, float(rgb[i + 2]) / 255, 1};
}

}  // namespace gw
