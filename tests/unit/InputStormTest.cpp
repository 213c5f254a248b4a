// A storm of seeded random events of every kind a window system delivers, against the test
// window on the in-memory screen. After every event the program must agree with a model of
// the rules written here from the rules alone: the pattern position, the colour to be shown,
// the picture on screen, how often it was erased, and whether the program has ended. The
// in-memory target throws on any fill outside it, which would surface as an error box.
#include "FrmMainUnit1.h"
#include "MemoryApp.h"
#include "oracle/ExpectedScreen.h"
#include "patterns/Patterns.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace forms;

namespace {

constexpr int StormEvents = 100'000;
constexpr std::uint32_t DefaultSeed = 20261218;

// Sizes the window takes, tiny and empty ones included, most not multiples of 8.
constexpr std::array<TSize, 7> Sizes = {
    {{67, 43}, {64, 48}, {17, 9}, {8, 8}, {7, 5}, {1, 1}, {0, 0}}};

struct TModel {
    int Index = 0;
    bool Ended = false;

    [[nodiscard]] TColor Color() const { return oracle::ColorWord(oracle::Background(Index)); }
    void Press(TMouseButton button) {
        const auto step = button == mbRight  ? oracle::Step::Forward
                          : button == mbLeft ? oracle::Step::Back
                                             : oracle::Step::None;
        Index = oracle::Stepped(Index, step);
    }
};

// The whole window as the tests' own oracle draws it.
std::vector<TColor> ExpectedPicture(TSize s, int index) {
    const oracle::ExpectedScreen expected(index, s.Width, s.Height, oracle::ColorWords());
    std::vector<TColor> px;
    px.reserve(static_cast<std::size_t>(s.Width) * static_cast<std::size_t>(s.Height));
    for (int y = 0; y < s.Height; ++y) {
        for (int x = 0; x < s.Width; ++x) {
            px.push_back(expected.At(x, y));
        }
    }
    return px;
}

enum class TAct {
    Press,       // one press of any button, any shift state, anywhere
    DoubleClick, // a press and its double-click press
    Burst,       // presses queued back to back: one repaint at the end
    Key,         // any key but a plain Tab: ends the program
    PlainTab,    // Tab without Ctrl or Alt: nothing happens
    Paint,       // a paint of any area, even one reaching outside the window
    Expose,      // the system erases an area and asks for its paint
    Resize,      // the window takes another size
    Iconify,     // hidden without any event for the form
    Restore,     // shown again: erased and painted whole, OnShow not raised
    CloseWindow, // the window manager closes the window
    CloseApp,    // the task bar closes the application
    EndSession,  // the session ends
    Stray,       // an event for a window that is not the form's, or a stray box dismissal
};

// Weights of the acts above, in order; the ending ones rare so that a run is long.
constexpr std::array<double, 14> ActWeights = {40, 6, 8, 0.4, 6, 6, 8, 3, 1, 1, 0.2, 0.2, 0.2, 4};

std::string DescribeArea(const TRect& r) {
    std::ostringstream s;
    s << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    return s.str();
}

std::string Describe(const TEvent& e) {
    static const std::array<const char*, 6> kinds = {"MouseDown",    "KeyDown",      "Paint",
                                                     "CloseRequest", "BoxDismissed", "EndSession"};
    std::ostringstream s;
    s << kinds.at(static_cast<std::size_t>(e.Kind)) << " window " << e.Window << " button "
      << e.Button << " key " << e.Key << " shift " << int{e.Shift.Bits()} << " area "
      << DescribeArea(e.Area);
    return s.str();
}

class TStorm {
  public:
    explicit TStorm(std::uint32_t seed) : rng_(seed) { StartRun(); }

    // One random act applied to program and model, then compared; empty when they agree.
    std::string Step() {
        Act(static_cast<TAct>(actDist_(rng_)));
        std::string fault = Compare();
        if (fault.empty() && model_.Ended) {
            StartRun();
            fault = Compare();
        }
        return fault;
    }
    [[nodiscard]] std::string Recent() const {
        std::string out;
        for (const std::string& line : recent_) {
            out += "  " + line + "\n";
        }
        return out;
    }

  private:
    int Random(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    TShiftState RandomShift() { return static_cast<std::uint8_t>(Random(0, 0x7F)); }
    TRect RandomArea() {
        const int l = Random(-20, 80);
        const int t = Random(-20, 60);
        return {l, t, l + Random(-5, 90), t + Random(-5, 70)};
    }
    template <class T, std::size_t N> const T& Pick(const std::array<T, N>& items) {
        return items.at(static_cast<std::size_t>(Random(0, static_cast<int>(N) - 1)));
    }
    TMouseButton RandomButton() { return static_cast<TMouseButton>(Random(0, 2)); }

    void StartRun() {
        mem_.reset(); // the old application gives the global back before the new one takes it
        size_ = Random(0, 3) == 0 ? Pick(Sizes) : Sizes[0];
        mem_ = std::make_unique<TMemoryApp>(size_);
        mem_->App().CreateForm(Form1);
        window_ = Form1->Handle;
        Form1->Show();
        Drain();
        model_ = {};
        erases_ = IsEmpty(size_) ? 0 : 1;
    }
    static bool IsEmpty(TSize s) { return s.Width <= 0 || s.Height <= 0; }
    memory::TMemoryWindowSystem& System() { return mem_->System(); }

    // Like Run: nothing more is handled once the application has terminated.
    void Drain() {
        while (!mem_->App().Terminated() && mem_->App().HandleMessage(false)) {
        }
    }
    void Send(const TEvent& e) {
        Note(Describe(e));
        System().Queue(e);
    }
    void Note(std::string line) {
        recent_.push_back(std::move(line));
        if (recent_.size() > 12) {
            recent_.pop_front();
        }
    }
    [[nodiscard]] static TEvent Event(TEventKind kind, THandle window) {
        TEvent e;
        e.Kind = kind;
        e.Window = window;
        return e;
    }
    TEvent PressEvent(TMouseButton button, TShiftState shift) {
        TEvent e = Event(TEventKind::MouseDown, window_);
        e.Button = button;
        e.Shift = shift;
        e.Pos = {Random(-100, 5000), Random(-100, 5000)};
        return e;
    }
    void Repainted(bool colourChanged) {
        if (colourChanged && !IsEmpty(size_)) {
            ++erases_;
        }
    }

    void Act(TAct act) {
        switch (act) {
        case TAct::Press: {
            const TMouseButton b = RandomButton();
            Send(PressEvent(b, RandomShift()));
            Drain();
            const TColor before = model_.Color();
            model_.Press(b);
            Repainted(model_.Color() != before);
            return;
        }
        case TAct::DoubleClick: {
            static const std::array<std::uint8_t, 3> held = {ssLeft, ssRight, ssMiddle};
            const TMouseButton b = RandomButton();
            const std::uint8_t down = held.at(static_cast<std::size_t>(b));
            Presses({{b, down}, {b, static_cast<std::uint8_t>(down | ssDouble)}});
            return;
        }
        case TAct::Burst: {
            std::vector<std::pair<TMouseButton, TShiftState>> presses(
                static_cast<std::size_t>(Random(2, 8)));
            std::generate(presses.begin(), presses.end(),
                          [this] { return std::make_pair(RandomButton(), RandomShift()); });
            Presses(presses);
            return;
        }
        case TAct::Key: {
            static const std::array<Word, 15> keys = {
                'A',      'Z',     '0',     VK_SHIFT, VK_CONTROL, VK_MENU,  VK_ESCAPE, VK_RETURN,
                VK_SPACE, VK_LEFT, VK_DOWN, VK_F1,    VK_F10,     VK_OTHER, 0xFFFF};
            TEvent e = Event(TEventKind::KeyDown, window_);
            e.Key = Pick(keys);
            e.Shift = RandomShift();
            if (Random(0, 4) == 0) { // Tab with Ctrl or Alt is a key like any other
                e.Key = VK_TAB;
                e.Shift =
                    static_cast<std::uint8_t>(e.Shift.Bits() | (Random(0, 1) ? ssCtrl : ssAlt));
            }
            Send(e);
            Drain();
            model_.Ended = true;
            return;
        }
        case TAct::PlainTab: {
            TEvent e = Event(TEventKind::KeyDown, window_);
            e.Key = VK_TAB;
            e.Shift = static_cast<std::uint8_t>(RandomShift().Bits() & ~(ssCtrl | ssAlt));
            Send(e);
            Drain();
            return;
        }
        case TAct::Paint: {
            TEvent e = Event(TEventKind::Paint, window_);
            e.Area = RandomArea();
            Send(e);
            Drain();
            return;
        }
        case TAct::Expose: {
            const TRect area = RandomArea();
            Note("expose " + DescribeArea(area));
            System().Erase(window_, area);
            Drain();
            Repainted(!Intersect(area, RectOfSize(size_)).IsEmpty());
            return;
        }
        case TAct::Resize:
            size_ = Pick(Sizes);
            Note("resize to " + std::to_string(size_.Width) + "x" + std::to_string(size_.Height));
            System().Resize(window_, size_);
            Drain();
            Repainted(true);
            return;
        case TAct::Iconify:
            Note("iconify");
            mem_->Window(window_).Visible = false;
            return;
        case TAct::Restore:
            Note("restore");
            mem_->Window(window_).Visible = true;
            System().Erase(window_, RectOfSize(size_));
            Drain();
            Repainted(true);
            return;
        case TAct::CloseWindow:
            Send(Event(TEventKind::CloseRequest, window_));
            Drain();
            model_.Ended = true;
            return;
        case TAct::CloseApp:
            Send(Event(TEventKind::CloseRequest, NoHandle));
            Drain();
            model_.Ended = true;
            return;
        case TAct::EndSession:
            Send(Event(TEventKind::EndSession, Random(0, 1) ? window_ : NoHandle));
            Drain();
            model_.Ended = true;
            return;
        case TAct::Stray:
            Stray();
            return;
        }
    }

    // Presses queued together, handled one message at a time: the model moves with each,
    // and the window is erased once, after the last, if any of them changed the colour.
    void Presses(const std::vector<std::pair<TMouseButton, TShiftState>>& presses) {
        for (const auto& [button, shift] : presses) {
            Send(PressEvent(button, shift));
        }
        bool changed = false;
        for (const auto& [button, shift] : presses) {
            mem_->App().HandleMessage(false);
            const TColor before = model_.Color();
            model_.Press(button);
            changed = changed || model_.Color() != before;
            if (std::string fault = Compare(false); !fault.empty()) {
                pendingFault_ = "during a burst: " + fault;
            }
        }
        Drain();
        Repainted(changed);
    }

    void Stray() {
        const THandle other = Random(0, 1) ? NoHandle : window_ + 1000;
        static const std::array<TEventKind, 4> kinds = {TEventKind::MouseDown, TEventKind::KeyDown,
                                                        TEventKind::Paint,
                                                        TEventKind::BoxDismissed};
        TEvent e = Event(Pick(kinds), other);
        e.Button = RandomButton();
        e.Key = 'Q';
        e.Area = RandomArea();
        if (Random(0, 3) == 0) { // a close request for some other window
            e = Event(TEventKind::CloseRequest, window_ + 1000);
        }
        Send(e);
        Drain();
    }

    // With settled, also the picture, which is only complete once every queued message is
    // handled.
    std::string Compare(bool settled = true) {
        if (!pendingFault_.empty()) {
            return std::exchange(pendingFault_, {});
        }
        std::ostringstream fault;
        const auto& window = mem_->Window(window_);
        if (patterns::PatternIndex != model_.Index) {
            fault << "PatternIndex " << patterns::PatternIndex << ", model " << model_.Index;
        } else if (mem_->App().Terminated() != model_.Ended) {
            fault << "terminated " << mem_->App().Terminated() << ", model " << model_.Ended;
        } else if (!System().Boxes().empty() || System().OpenBoxes() != 0) {
            fault << "an error box: "
                  << (System().Boxes().empty() ? "(count off)" : System().Boxes().front().Text);
        } else if (model_.Ended) {
            return {};
        } else if (TColor{Form1->Color} != model_.Color() || window.Background != model_.Color()) {
            fault << std::hex << "colour " << TColor{Form1->Color} << ", background "
                  << window.Background << ", model " << model_.Color();
        } else if (window.Erases != erases_) {
            fault << "erased " << window.Erases << " times, model " << erases_;
        } else if (settled && window.Pixels.Pixels() != Picture()) {
            fault << "picture differs from pattern " << model_.Index << " at " << size_.Width << "x"
                  << size_.Height;
        }
        return fault.str();
    }
    const std::vector<TColor>& Picture() {
        const auto key = std::make_tuple(size_.Width, size_.Height, model_.Index);
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            it = pictures_.emplace(key, ExpectedPicture(size_, model_.Index)).first;
        }
        return it->second;
    }

    std::mt19937 rng_;
    std::discrete_distribution<int> actDist_{ActWeights.begin(), ActWeights.end()};
    std::unique_ptr<TMemoryApp> mem_;
    THandle window_ = NoHandle;
    TSize size_;
    TModel model_;
    int erases_ = 0;
    std::string pendingFault_;
    std::deque<std::string> recent_;
    std::map<std::tuple<int, int, int>, std::vector<TColor>> pictures_;
};

std::uint32_t StormSeed() {
    const char* text = std::getenv("VESKORA_STORM_SEED"); // another storm, for exploring
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                           : DefaultSeed;
}

} // namespace

TEST(InputStorm, EveryEventLeavesTheWindowWhereTheRulesSay) {
    const std::uint32_t seed = StormSeed();
    TStorm storm(seed);
    for (int i = 0; i < StormEvents; ++i) {
        if (const std::string fault = storm.Step(); !fault.empty()) {
            FAIL() << "seed " << seed << ", event " << i << ": " << fault << "\nlast events:\n"
                   << storm.Recent();
        }
    }
}
