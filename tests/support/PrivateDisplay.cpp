#include "PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Bytes.h"
#include "ChildProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Starts a program with its standard output and error in `log`, the environment of the
// test with `overrides` ("NAME=value") in place, and `keep` (when not -1) as descriptor 3.
// The program is ended should the test end without ending it.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log,
            const std::vector<std::string>& overrides, int keep = -1) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const std::string& override : overrides) {
            replaced = replaced || override.substr(0, override.find('=')) == name;
        }
        if (!replaced) {
            environment.push_back(variable);
        }
    }
    environment.insert(environment.end(), overrides.begin(), overrides.end());
    std::vector<char*> envp, args;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argCopies = argv;
    for (std::string& arg : argCopies) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here to the program.
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent || input < 0 ||
            output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0) {
            ::_exit(127);
        }
        // Descriptor 3 kept open for the program, also where it is `keep` already.
        if (keep >= 0 && (keep == 3 ? ::fcntl(3, F_SETFD, 0) : ::dup2(keep, 3)) < 0) {
            ::_exit(127);
        }
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

void End(pid_t pid) {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        WaitForChild(pid);
    }
}

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> Owned<Reply> Own(Reply* reply) { return {reply, &std::free}; }

} // namespace

std::string PrivateDisplay::Missing() {
    std::string missing;
    for (const char* program : {"Xvfb", "openbox", "xprop"}) {
        if (!OnPath(program)) {
            missing += (missing.empty() ? "" : ", ") + std::string(program);
        }
    }
    return missing;
}

PrivateDisplay::PrivateDisplay(int width, int height) {
    try {
        Start(width, height);
    } catch (...) {
        Stop();
        throw;
    }
}

void PrivateDisplay::Start(int width, int height) {
    // The server picks a free display number and writes it to descriptor 3 when it is
    // ready for clients. It listens only on Linux's abstract socket, so that it makes no
    // /tmp/.X11-unix, which it would leave behind.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string serverLog = m_folder / "Xvfb.log";
    try {
        m_server = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0",
                          std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                          "tcp", "-nolisten", "unix", "-noreset"},
                         serverLog, {}, ends[1]);
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw;
    }
    ::close(ends[1]);
    std::string number;
    char c = 0;
    for (ssize_t got; (got = ::read(ends[0], &c, 1)) != 0 && c != '\n';) {
        if (got > 0) {
            number += c;
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(ends[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start: " + ReadText(serverLog));
    }
    m_name = ":" + number;

    m_connection = ::xcb_connect(m_name.c_str(), nullptr);
    if (::xcb_connection_has_error(m_connection) != 0) {
        throw std::runtime_error("cannot connect to Xvfb on " + m_name);
    }
    m_root = ::xcb_setup_roots_iterator(::xcb_get_setup(m_connection)).data->root;
    // Told of the root window's properties: once openbox runs, the command it starts then
    // sets one of them. (Openbox marks the screen as its own before it is ready, and a
    // window shown in between may never be shown.)
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    ::xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
    const char* const running = "ORVANE_TESTS_WINDOW_MANAGER_RUNNING";
    const std::uint32_t runningAtom = Atom(running);

    const std::string home = m_folder / "home";
    fs::create_directories(home);
    m_windowManager =
        Spawn({"openbox", "--startup",
               std::string("xprop -root -f ") + running + " 32c -set " + running + " 1"},
              m_folder / "openbox.log",
              {"DISPLAY=" + m_name, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
               "XDG_CACHE_HOME=" + home + "/.cache", "XDG_DATA_HOME=" + home + "/.local/share",
               "XDG_STATE_HOME=" + home + "/.local/state"});
    for (;;) {
        const auto reply = Own(::xcb_get_property_reply(
            m_connection,
            ::xcb_get_property(m_connection, 0, m_root, runningAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        if (reply != nullptr && ::xcb_get_property_value_length(reply.get()) > 0) {
            return;
        }
        AwaitEvent(XCB_PROPERTY_NOTIFY, m_root);
    }
}

PrivateDisplay::~PrivateDisplay() { Stop(); }

void PrivateDisplay::Stop() {
    if (m_connection != nullptr) {
        ::xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    End(m_windowManager);
    m_windowManager = -1;
    End(m_server);
    m_server = -1;
}

void PrivateDisplay::AwaitWindowManager() {
    const xcb_screen_t* screen = ::xcb_setup_roots_iterator(::xcb_get_setup(m_connection)).data;
    const xcb_window_t probe = ::xcb_generate_id(m_connection);
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    ::xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, probe, m_root, 0, 0, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                        &events);
    // The window manager takes requests in the order the server passes them on, and acts
    // on each before the next: once it has shown this window, it has acted on all before.
    ::xcb_map_window(m_connection, probe);
    ::xcb_flush(m_connection);
    AwaitEvent(XCB_MAP_NOTIFY, probe);
    ::xcb_destroy_window(m_connection, probe);
    ::xcb_flush(m_connection);
}

PrivateDisplay::Rect PrivateDisplay::FrameOf(std::uint32_t window) {
    // The frame is the client's ancestor that is a child of the root window.
    xcb_window_t frame = window;
    for (;;) {
        const auto tree = Own(
            ::xcb_query_tree_reply(m_connection, ::xcb_query_tree(m_connection, frame), nullptr));
        if (tree == nullptr) {
            throw std::runtime_error("no such window");
        }
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        frame = tree->parent;
    }
    const auto geometry = Own(
        ::xcb_get_geometry_reply(m_connection, ::xcb_get_geometry(m_connection, frame), nullptr));
    if (geometry == nullptr) {
        throw std::runtime_error("no such window");
    }
    const int border = geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

PrivateDisplay::Rect PrivateDisplay::WorkArea() {
    const auto reply = Own(::xcb_get_property_reply(
        m_connection,
        ::xcb_get_property(m_connection, 0, m_root, Atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (reply == nullptr || ::xcb_get_property_value_length(reply.get()) < 16) {
        throw std::runtime_error("the window manager gives no work area");
    }
    const auto* values = static_cast<const std::uint32_t*>(::xcb_get_property_value(reply.get()));
    return {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
            static_cast<int>(values[3])};
}

// Waits for an event of `type` about `window`, dropping others; throws should the window
// manager end or the connection break first. The poll's second is no deadline: only how
// often that is looked at.
void PrivateDisplay::AwaitEvent(int type, std::uint32_t window) {
    for (;;) {
        while (const auto event = Own(::xcb_poll_for_event(m_connection))) {
            const int kind = event->response_type & 0x7F;
            const auto* generic = event.get();
            std::uint32_t about = 0;
            if (kind == XCB_PROPERTY_NOTIFY) {
                about = reinterpret_cast<const xcb_property_notify_event_t*>(generic)->window;
            } else if (kind == XCB_MAP_NOTIFY) {
                about = reinterpret_cast<const xcb_map_notify_event_t*>(generic)->window;
            }
            if (kind == type && about == window) {
                return;
            }
        }
        if (::xcb_connection_has_error(m_connection) != 0) {
            throw std::runtime_error("the connection to Xvfb broke");
        }
        if (HasEnded(m_windowManager)) {
            throw std::runtime_error("openbox ended: " + ReadText(m_folder / "openbox.log"));
        }
        pollfd ready{::xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&ready, 1, 1000);
    }
}

std::uint32_t PrivateDisplay::Atom(const char* name) {
    const auto reply = Own(::xcb_intern_atom_reply(
        m_connection,
        ::xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (reply == nullptr) {
        throw std::runtime_error(std::string("cannot name ") + name);
    }
    return reply->atom;
}
