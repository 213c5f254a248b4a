#include "Guest.h"

#include "Screendump.h"
#include "kit/Bounds.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace console_e2e {

namespace {

// A boot takes ten to twenty seconds under emulation on an idle machine.
constexpr auto BootBound = std::chrono::milliseconds(300000);
constexpr auto ConnectBound = std::chrono::milliseconds(60000);
// libinput takes a release and a press within 25 ms for a bouncing switch and drops them; a
// person's fastest double click leaves more than this between them. The guest stamps events
// as it takes them in, which on a loaded machine may be long after QEMU sent them: the gap
// counts from the guest's answer after the release.
constexpr auto PressGap = std::chrono::milliseconds(60);

} // namespace

Guest::Guest(const GuestConfig& config) : config_(config) {
    UnixListener machine(dir_ / "qmp.sock");
    UnixListener line(dir_ / "ctl.sock");
    xharness::ProcessLaunch launch;
    launch.Path = (config.Image / "boot-guest.sh").string();
    launch.Args = {config.Image.string(), dir_.Path().string(), config.Display,
                   std::to_string(config.Width) + "x" + std::to_string(config.Height)};
    qemu_ = std::make_unique<xharness::Process>(launch);
    try {
        qmp_ = std::make_unique<Qmp>(machine.Accept(ConnectBound));
        line_ = std::make_unique<GuestCommandLine>(line.Accept(ConnectBound));
        line_->WaitReady(BootBound);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string(error.what()) + "; QEMU: " + qemu_->StandardError() +
                                 "; kernel: " + KernelLog());
    }
}

Guest::~Guest() {
    try {
        if (line_) {
            line_->PowerOff();
        }
        (void)qemu_->WaitExit(std::chrono::milliseconds(10000));
    } catch (const std::exception&) {
        // QEMU is ended by pid below
    }
    qemu_->Stop();
}

std::string Guest::KernelLog() const {
    std::ifstream file(dir_ / "kernel.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

xharness::Image Guest::Screen() {
    // A fresh name each time: QEMU writes the file while an older one may still be read.
    const auto path = dir_ / ("screen-" + std::to_string(++shots_ % 2) + ".ppm");
    qmp_->Execute("screendump", R"({"filename": ")" + path.string() + R"("})");
    return ReadScreendump(path);
}

xharness::Image Guest::SettledScreen() {
    constexpr auto Interval = std::chrono::milliseconds(100);
    constexpr int SameInARow = 3;
    const auto deadline = std::chrono::steady_clock::now() + kit::StateBound;
    auto last = Screen();
    int same = 1;
    while (same < SameInARow && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(Interval);
        auto next = Screen();
        same = next.Area == last.Area && next.Pixels == last.Pixels ? same + 1 : 1;
        last = std::move(next);
    }
    return last;
}

void Guest::Send(const std::vector<std::string>& events) {
    qmp_->Execute("input-send-event", InputEvents(events));
}

void Guest::Button(const std::string& button, bool down) {
    if (down) {
        std::this_thread::sleep_until(lastRelease_ + PressGap);
    }
    Send({ButtonEvent(button, down)});
    if (!down) {
        line_->Ping();
        lastRelease_ = std::chrono::steady_clock::now();
    }
}

void Guest::Click(const std::string& button) {
    Button(button, true);
    Button(button, false);
}

void Guest::Key(const std::string& qcode, bool down) {
    Send({KeyEvent(qcode, down)});
}

void Guest::Tap(const std::string& qcode) {
    Key(qcode, true);
    Key(qcode, false);
}

void Guest::Chord(const std::vector<std::string>& qcodes) {
    for (const auto& qcode : qcodes) {
        Key(qcode, true);
    }
    std::for_each(qcodes.rbegin(), qcodes.rend(),
                  [this](const std::string& qcode) { Key(qcode, false); });
}

void Guest::Move(int dx, int dy) {
    Send({MotionEvent("x", dx), MotionEvent("y", dy)});
}

} // namespace console_e2e
