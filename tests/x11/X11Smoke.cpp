// Starts Xvfb and openbox, runs the program in them and drives it with XTest: the first frame
// is blue over the whole monitor, each right press shows the next screen exactly, up to the two
// grids, Tab leaves it open, Shift closes it with status 0. Then, with no display at all, it
// must say so in one line and exit 1. Every process started here is stopped here, by pid.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The Xvfb screen is created at this size, and Grid, Solid and ExpectScreen all cover exactly this
// area. Both numbers divide by 8 without a remainder, which gives the grid its cells of 128 x 96.
constexpr int Width = 1024;
constexpr int Height = 768;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
// The fifteen screens as the X server stores them on a 24-bit screen, 0xRRGGBB.
constexpr std::uint32_t Screens[15] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFFFF, 0x000000,
                                       0x404040, 0x808080, 0x3A6EA5, 0x000080, 0x800000,
                                       0x008000, 0x4080FF, 0xFF8040, 0x000000, 0xFFFFFF};
// Keysyms, not keycodes: Key looks them up in the server's own keyboard mapping before it sends
// anything.
constexpr std::uint32_t KeysymTab = 0xFF09;
constexpr std::uint32_t KeysymShiftL = 0xFFE1;

// Throws instead of exiting, so that the TChild destructors run on the way to main and no server,
// window manager or program is left behind.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// A child process, ended by pid when this goes.
class TChild {
  public:
    // The child goes into Exec and never comes back, so only the parent leaves this constructor.
    // The descriptors stay the caller's to close, and -1 for fd3 means that no descriptor 3 is set
    // up.
    TChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdoutFd,
           int stderrFd, int fd3 = -1) {
        pid_ = fork();
        if (pid_ < 0) {
            Fail("fork failed");
        }
        if (pid_ == 0) {
            Exec(argv, env, stdoutFd, stderrFd, fd3);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    // A status already held means the pid has been reaped and may belong to another process by
    // now, so nothing is signalled then. Otherwise the child gets SIGTERM and up to 3 s to leave
    // in order, and SIGKILL after that. The waits also reap it, so no zombie stays.
    ~TChild() {
        if (!status_) {
            kill(pid_, SIGTERM);
            if (!Wait(3s)) {
                kill(pid_, SIGKILL);
                (void)Wait(3s);
            }
        }
    }

    // The raw wait status once it has ended within timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        // Polls with WNOHANG every 5 ms. A timeout of 0 still asks once, which makes Wait(0ms) a
        // plain "has it ended?" test. The status can be collected from the kernel only once, so it
        // is kept in status_ and later calls return that copy.
        const auto end = Clock::now() + timeout;
        while (!status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
            } else if (Clock::now() >= end) {
                break;
            } else {
                std::this_thread::sleep_for(5ms);
            }
        }
        return status_;
    }

  private:
    [[noreturn]] static void Exec(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& env, int stdoutFd, int stderrFd,
                                  int fd3) {
        // Gone with the test, even when the test itself is killed on a timeout.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (fd3 >= 0) {
            dup2(fd3, 3);
        }
        // dup2 leaves the new descriptor open across execve, so /dev/null reaches the child as 1
        // and 2 although it was opened with O_CLOEXEC. Passing 1 and 2 themselves changes nothing,
        // and the child shares the test's own output.
        dup2(stdoutFd, 1);
        dup2(stderrFd, 2);
        // execve takes its strings as char*, and does not change them.
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& a : argv) {
            args.push_back(
                const_cast<char*>(a.c_str())); // NOLINT(cppcoreguidelines-pro-type-const-cast)
        }
        // execve finds the end of both arrays by a null pointer. The pointers before it lead into
        // argv and env, which must therefore stay alive and unchanged until the call.
        args.push_back(nullptr);
        std::vector<char*> vars;
        vars.reserve(env.size() + 1);
        for (const auto& e : env) {
            vars.push_back(
                const_cast<char*>(e.c_str())); // NOLINT(cppcoreguidelines-pro-type-const-cast)
        }
        vars.push_back(nullptr);
        // The first argument is also the path, and PATH is not searched, so callers must give a
        // path that can be opened as it stands.
        execve(args[0], args.data(), vars.data());
        // Reached only when execve fails. _exit skips the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise be written twice. The parent sees 127 as
        // an ordinary exit status.
        _exit(127);
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The match is anchored at the start and includes the "=", so "DISPLAY" drops "DISPLAY=:0" but
// keeps "WAYLAND_DISPLAY=wayland-0". An empty list of names gives a full copy of the environment.
[[nodiscard]] std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const auto& name : names) {
            drop = drop || entry.rfind(name + "=", 0) == 0;
        }
        if (!drop) {
            env.push_back(entry);
        }
    }
    return env;
}

[[nodiscard]] std::vector<std::string> EnvironmentFor(const std::string& display) {
    // The inherited DISPLAY goes first, so that the child finds a single entry and cannot pick the
    // display of the session the test was started from.
    auto env = EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY"});
    env.push_back("DISPLAY=" + display);
    return env;
}

// done runs at least once, and the clock is looked at only after it has said no. A slow check can
// therefore overrun the timeout, but a success is never thrown away for being late.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Gathers text until a newline, because the digits may arrive in more than one read. The poll of
// 100 ms lets the 10 s limit be checked while nothing arrives. A read of 0 means that every writer
// has closed the pipe, so waiting on would be useless. stoi stops at the newline: "99\n" gives 99.
[[nodiscard]] int ReadDisplayNumber(int fd) {
    std::string text;
    const auto end = Clock::now() + 10s;
    while (text.find('\n') == std::string::npos && Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[16];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (text.find('\n') == std::string::npos) {
        Fail("Xvfb did not report a display number");
    }
    return std::stoi(text);
}

class TDisplay {
  public:
    // xcb_connect returns an object even when it fails, so the error has to be asked for and a
    // null test would not do. The root window is that of the first screen, the only one Xvfb is
    // told to create.
    explicit TDisplay(const std::string& name) : c_(xcb_connect(name.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_) != 0) {
            Fail("cannot connect to " + name);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;
    ~TDisplay() { xcb_disconnect(c_); }

    // The screen's pixels as 0xRRGGBB, row by row.
    [[nodiscard]] std::vector<std::uint32_t> Pixels(int x, int y, int w, int h) const {
        // The rectangle must lie within the screen, or the server answers with an error and the
        // reply is null.
        auto* reply = xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                          static_cast<std::uint16_t>(h), ~0U),
            nullptr);
        if (reply == nullptr) {
            Fail("cannot read the screen");
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) *
                                          static_cast<std::size_t>(h));
        // The copy counts on 4 bytes for each pixel, which is how Xvfb stores its 24-bit screen.
        // The fourth byte is no part of the colour and is masked off below, so that pixels compare
        // equal to plain 0xRRGGBB constants.
        std::memcpy(pixels.data(), xcb_get_image_data(reply), pixels.size() * 4);
        std::free(reply);
        for (auto& p : pixels) {
            p &= 0xFFFFFFU;
        }
        return pixels;
    }
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const { return Pixels(x, y, 1, 1)[0]; }

    // True once the window manager has announced itself on the root window. That is only the first
    // half of being ready; WindowManagerManages tests the second.
    [[nodiscard]] bool HasWindowManager() const {
        return !Words(root_, Atom("_NET_SUPPORTING_WM_CHECK")).empty();
    }

    // Openbox announces itself before it reads its configuration, and a window mapped in
    // between is never managed (nor shown). So: map probe windows until one is managed.
    [[nodiscard]] bool WindowManagerManages() const {
        // A window manager puts WM_STATE on the windows it manages, so its presence on a probe is
        // the proof looked for here.
        const auto wmState = Atom("WM_STATE");
        // Twenty attempts of up to 500 ms bound the wait at about 10 s. Each attempt needs a new
        // window, because one that was mapped too early would stay unmanaged however long it is
        // watched.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const xcb_window_t probe = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 16, 16, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_map_window(c_, probe);
            xcb_flush(c_);
            const bool managed = WaitUntil([&] { return !Words(probe, wmState).empty(); }, 500ms);
            // The probe goes away whether it was managed or not, so that it cannot cover part of
            // the screen when the pixels are compared later.
            xcb_destroy_window(c_, probe);
            xcb_flush(c_);
            if (managed) {
                return true;
            }
        }
        return false;
    }

    // XTest clicks wherever the pointer is, so MovePointer has to put it over the window first.
    void Button(std::uint8_t button) const {
        Fake(XCB_BUTTON_PRESS, button);
        Fake(XCB_BUTTON_RELEASE, button);
    }
    void Key(std::uint32_t keysym) const {
        const auto code = KeycodeOf(keysym);
        Fake(XCB_KEY_PRESS, code);
        Fake(XCB_KEY_RELEASE, code);
    }
    void MovePointer(int x, int y) const {
        // A detail of 0 makes the motion absolute, so x and y are positions on the root window and
        // not steps.
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_flush(c_);
    }

  private:
    // Reads at most 64 units of 4 bytes, plenty for a presence test. A missing property comes back
    // with format 0 and a vanished window with no reply, and both give an empty list.
    [[nodiscard]] std::vector<std::uint32_t> Words(xcb_window_t window, xcb_atom_t property) const {
        auto* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        std::vector<std::uint32_t> words;
        if (reply != nullptr && reply->format != 0) {
            const auto bytes = static_cast<std::size_t>(xcb_get_property_value_length(reply));
            // Rounds up so that a property of 5 bytes gets two words; the bytes left over stay 0
            // from resize.
            words.resize((bytes + 3) / 4);
            std::memcpy(words.data(), xcb_get_property_value(reply), bytes);
        }
        std::free(reply);
        return words;
    }

    void Fake(std::uint8_t type, std::uint8_t detail) const {
        xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

    [[nodiscard]] xcb_atom_t Atom(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    // The reply is one flat table with per keysyms for each keycode, starting at min_keycode. With
    // min_keycode 8 and per 7, a match at index 30 is keycode 8 + 30 / 7 = 12. The first match
    // wins, and 0 can stand for "not found" because X keycodes start at 8.
    [[nodiscard]] std::uint8_t KeycodeOf(std::uint32_t keysym) const {
        const auto* setup = xcb_get_setup(c_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        if (reply == nullptr) {
            Fail("cannot read the keyboard mapping");
        }
        const auto* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int per = reply->keysyms_per_keycode;
        std::uint8_t code = 0;
        for (int i = 0; i < count * per && code == 0; ++i) {
            if (syms[i] == keysym) {
                code = static_cast<std::uint8_t>(setup->min_keycode + i / per);
            }
        }
        // Freed before the test below, since Fail throws and would skip it.
        std::free(reply);
        if (code == 0) {
            Fail("no key for keysym " + std::to_string(keysym));
        }
        return code;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_NONE;
};

// A grid screen at 1024 x 768: lines every 128 columns and 96 rows, and the frame.
[[nodiscard]] std::vector<std::uint32_t> Grid(std::uint32_t background, std::uint32_t lines) {
    std::vector<std::uint32_t> image(static_cast<std::size_t>(Width * Height), background);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The remainders give columns 0 to 896 and rows 0 to 672. The right and bottom edges
            // need tests of their own, because 1023 % 128 is 127 and 767 % 96 is 95.
            const bool line =
                x % (Width / 8) == 0 || y % (Height / 8) == 0 || x == Width - 1 || y == Height - 1;
            if (line) {
                image[static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)] = lines;
            }
        }
    }
    return image;
}

void ExpectScreen(const TDisplay& display, const std::vector<std::uint32_t>& expected,
                  const std::string& what) {
    // Compares the whole screen again and again until it matches, so a half-drawn frame on the way
    // is no failure; only a screen still wrong after 5 s is.
    if (!WaitUntil([&] { return display.Pixels(0, 0, Width, Height) == expected; }, 5s)) {
        // A new reading, which may already differ from the last one compared.
        const auto got = display.Pixels(0, 0, Width, Height);
        std::size_t diff = 0;
        std::size_t firstDiff = 0;
        // Runs backwards so that firstDiff ends up at the lowest differing index. Index 1030 is
        // reported as (6, 1): 1030 % 1024 and 1030 / 1024.
        for (std::size_t i = got.size(); i-- > 0;) {
            if (got[i] != expected[i]) {
                ++diff;
                firstDiff = i;
            }
        }
        Fail(what + ": the screen never showed it; " + std::to_string(diff) +
             " pixels differ, the first at (" + std::to_string(firstDiff % Width) + ", " +
             std::to_string(firstDiff / Width) + ") is " + std::to_string(got[firstDiff]));
    }
    std::printf("ok: %s\n", what.c_str());
}

[[nodiscard]] std::vector<std::uint32_t> Solid(std::uint32_t colour) {
    // Not braced: that would be a list of two values, not Width * Height of one.
    return std::vector<std::uint32_t>( // NOLINT(modernize-return-braced-init-list)
        static_cast<std::size_t>(Width) * Height, colour);
}

// The order of the locals matters. They are destroyed in reverse, so the program ends first, then
// openbox, then this connection, and the server they all depend on goes last.
void RunInServer(const std::string& program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        Fail("pipe failed");
    }
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // With -displayfd Xvfb picks a free display number itself and writes it to descriptor 3, so
    // several runs can go on side by side. -br makes the root window black, which the wait for the
    // first frame below takes as "nothing shown yet".
    TChild server({"/usr/bin/Xvfb", "-nolisten", "tcp", "-noreset", "-br", "-screen", "0",
                   std::to_string(Width) + "x" + std::to_string(Height) + "x24", "-displayfd", "3"},
                  EnvironmentWithout({}), quiet, quiet, pipeFds[1]);
    // The parent must give up its write end, or the read in ReadDisplayNumber would never see the
    // end of the pipe if Xvfb quit early.
    close(pipeFds[1]);
    const std::string name = ":" + std::to_string(ReadDisplayNumber(pipeFds[0]));
    close(pipeFds[0]);
    TDisplay display(name);

    TChild wm({"/usr/bin/openbox", "--sm-disable"}, EnvironmentFor(name), quiet, quiet);
    if (!WaitUntil([&] { return display.HasWindowManager(); }, 10s) ||
        !display.WindowManagerManages()) {
        Fail("openbox did not start");
    }
    // The right presses are sent to this spot, which is also where the first frame is sampled.
    display.MovePointer(Width / 2, Height / 2);

    // Whatever the program shows first must be the first pattern, never the design colour.
    TChild veskora({program}, EnvironmentFor(name), 1, 2);
    std::uint32_t first = Black;
    // The lambda stores each sample in first, so the pixel that ended the wait is the one tested
    // next. A first colour of red, for instance, would be reported in decimal as 16711680.
    if (!WaitUntil([&] { return (first = display.Pixel(Width / 2, Height / 2)) != Black; }, 10s)) {
        Fail("no window appeared (centre pixel " + std::to_string(first) +
             (veskora.Wait(0ms) ? ", program ended)" : ")"));
    }
    if (first != Blue) {
        Fail("the first frame was " + std::to_string(first) + ", not blue");
    }
    ExpectScreen(display, Solid(Blue), "first frame blue over the whole monitor");
    // One press at a time, each screen checked whole before the next press.
    for (int screen = 1; screen < 15; ++screen) {
        display.Button(3);
        const std::uint32_t colour = Screens[screen];
        ExpectScreen(display,
                     screen < 13 ? Solid(colour) : Grid(colour, screen == 13 ? White : Black),
                     "right press to screen " + std::to_string(screen));
    }
    display.Key(KeysymTab);
    // Gives the program time to act on the key; without the pause, Wait(0ms) would pass before a
    // wrong close could happen.
    std::this_thread::sleep_for(300ms);
    if (veskora.Wait(0ms)) {
        Fail("a plain Tab closed the window");
    }
    std::printf("ok: Tab leaves it open\n");
    display.Key(KeysymShiftL);
    const auto status = veskora.Wait(10s);
    // An exit status exists only if the process ended by itself, so WIFEXITED comes first and
    // death by a signal counts as a failure.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        Fail("Shift did not end it with status 0");
    }
    std::printf("ok: Shift closes it with status 0\n");
    close(quiet);
}

void RunWithoutDisplay(const std::string& program) {
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the X
    // characters.
    char path[] = "/tmp/veskora-smoke-XXXXXX";
    const int err = mkstemp(path);
    // The name goes at once while the open descriptor keeps the file usable, so no way out of this
    // function leaves it in /tmp.
    unlink(path);
    // Both outputs share one descriptor and one file position, so text on either counts towards
    // the single line and neither overwrites the other.
    TChild veskora({program}, EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY"}), err, err);
    const auto status = veskora.Wait(10s);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 1) {
        Fail("without a display it did not exit with status 1");
    }
    std::string text(4096, '\0');
    // The child's writes moved the shared position to the end of the text, so a plain read would
    // find nothing; pread starts at 0 regardless.
    const ssize_t n = pread(err, text.data(), text.size(), 0);
    close(err);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    // The first newline must also be the last character: "Veskora: x\n" has 11 characters and its
    // newline at index 10. Empty output already fails the prefix test.
    if (text.rfind("Veskora: ", 0) != 0 || text.find('\n') != text.size() - 1) {
        Fail("without a display it said \"" + text + "\", not one line");
    }
    std::printf("ok: without a display: %s", text.c_str());
}

} // namespace

// Exits with 2 for wrong usage, 1 for a failed check and 0 when both runs pass. A failure in the
// first run skips the second. Catching the exception here makes sure the stack is unwound, so the
// children are stopped before the message is printed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_smoke PROGRAM\n");
        return 2;
    }
    try {
        RunInServer(argv[1]);
        RunWithoutDisplay(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL: %s\n", e.what());
        return 1;
    }
    return 0;
}
