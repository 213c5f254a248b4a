/*
 * Drives one monitor through the kernel's mode setting. Construction opens the card through the
 * seat, turns down one that another program is master of, gathers the state of the connectors for
 * the output rule to pick from, and makes two buffers of the chosen mode's size. Frames then
 * alternate: Back waits out a pending flip and hands over the hidden buffer, Present shows it and
 * swaps the indices. While suspended, Present skips the device but still swaps, so Resume can put
 * up the latest frame.
 */
#include "forms/console/Display.h"

#include "forms/console/OutputChoice.h"
#include "forms/console/Seat.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xf86drm.h>

namespace forms::console {

namespace {

// A flip is due within a frame; this only bounds a device that never reports it.
constexpr int FlipWaitMs = 1000;

struct TFreeResources {
    void operator()(drmModeRes* r) const { drmModeFreeResources(r); }
};
struct TFreeConnector {
    void operator()(drmModeConnector* c) const { drmModeFreeConnector(c); }
};
struct TFreeEncoder {
    void operator()(drmModeEncoder* e) const { drmModeFreeEncoder(e); }
};
using TConnectorPtr = std::unique_ptr<drmModeConnector, TFreeConnector>;

// CRTC masks count by position in the resource list, not by object id, so ids have to be turned
// into indices before the two can be compared.
[[nodiscard]] int CrtcIndexOf(const drmModeRes& resources, std::uint32_t crtc) {
    for (int i = 0; i < resources.count_crtcs; ++i) {
        if (resources.crtcs[i] == crtc) { // NOLINT(*-pointer-arithmetic)
            return i;
        }
    }
    return -1;
}

// The CRTC lighting the connector now with a mode, as an index; -1 when it is dark.
[[nodiscard]] int LitCrtc(int fd, const drmModeRes& resources, const drmModeConnector& c) {
    if (c.encoder_id == 0) {
        return -1;
    }
    const std::unique_ptr<drmModeEncoder, TFreeEncoder> encoder(
        drmModeGetEncoder(fd, c.encoder_id));
    if (!encoder || encoder->crtc_id == 0) {
        return -1;
    }
    drmModeCrtc* crtc = drmModeGetCrtc(fd, encoder->crtc_id);
    // The answer is copied out before the CRTC is freed; a CRTC with no valid mode counts as dark
    // even though an encoder points at it.
    const bool lit = crtc != nullptr && crtc->mode_valid != 0;
    drmModeFreeCrtc(crtc);
    return lit ? CrtcIndexOf(resources, encoder->crtc_id) : -1;
}

// The union over the connector's encoders, bit i standing for resources.crtcs[i]: encoders with
// masks 01 and 10 together give 11. An encoder that cannot be read adds nothing.
[[nodiscard]] std::uint32_t PossibleCrtcs(int fd, const drmModeConnector& c) {
    std::uint32_t crtcs = 0;
    for (int i = 0; i < c.count_encoders; ++i) {
        const std::unique_ptr<drmModeEncoder, TFreeEncoder> encoder(
            drmModeGetEncoder(fd, c.encoders[i])); // NOLINT(*-pointer-arithmetic)
        if (encoder) {
            crtcs |= encoder->possible_crtcs;
        }
    }
    return crtcs;
}

[[nodiscard]] TConnectorState StateOf(int fd, const drmModeRes& resources,
                                      const drmModeConnector& c) {
    TConnectorState state;
    state.Connected = c.connection == DRM_MODE_CONNECTED;
    state.ModeCount = c.count_modes;
    // The first mode marked preferred wins; with none marked, PreferredMode keeps its initial
    // value.
    for (int i = 0; i < c.count_modes; ++i) {
        if ((c.modes[i].type & DRM_MODE_TYPE_PREFERRED) != 0) { // NOLINT(*-pointer-arithmetic)
            state.PreferredMode = i;
            break;
        }
    }
    state.CurrentCrtc = state.Connected ? LitCrtc(fd, resources, c) : -1;
    state.PossibleCrtcs = PossibleCrtcs(fd, c);
    return state;
}

} // namespace

bool HeldElsewhere(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY); // NOLINT(*-vararg)
    if (fd < 0) {
        return false;
    }
    // The kernel makes whoever opens a card without a master its master, so a fresh descriptor
    // that is not master means somebody else is. Closing it gives up a mastership gained by the
    // test.
    const bool held = drmIsMaster(fd) == 0;
    close(fd);
    return held;
}

std::string HeldMessage(const std::string& path) {
    return "another program holds the display " + path +
           " (a desktop or another console program runs on it)";
}

TDisplay::TDisplay(TSeat& seat, std::string cardPath) : seat_(seat), path_(std::move(cardPath)) {
    fd_ = seat_.OpenDevice(path_);
    if (fd_ < 0) {
        throw std::runtime_error("cannot open the display " + path_ + ": " + std::strerror(-fd_));
    }
    try {
        // Checked before anything is allocated: without mastership the kernel would refuse the
        // mode setting calls later on.
        if (drmIsMaster(fd_) == 0) {
            throw std::runtime_error(HeldMessage(path_));
        }
        ChooseOutput();
        for (auto& buffer : buffers_) {
            buffer = std::make_unique<TDumbBuffer>(fd_, size_, 24);
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the cleanup is repeated here. The
        // buffers go first, as releasing them needs the descriptor still open.
        buffers_ = {};
        saved_.reset();
        seat_.CloseDevice(fd_);
        throw;
    }
}

TDisplay::~TDisplay() {
    // Nothing is put back if no frame was presented, or while the seat is away and the screen
    // belongs to someone else.
    if (active_ && saved_ && shown_) {
        // The console's own frame buffer and mode, as they were before the first frame.
        if (saved_->mode_valid != 0 && saved_->buffer_id != 0) {
            drmModeSetCrtc(fd_, crtc_, saved_->buffer_id, saved_->x, saved_->y, &connector_, 1,
                           &saved_->mode);
        } else {
            // The CRTC had no picture before, so it is switched off: no buffer, no connector, no
            // mode.
            drmModeSetCrtc(fd_, crtc_, 0, 0, 0, nullptr, 0, nullptr);
        }
    }
    // Freed by hand, since the members would otherwise be destroyed only after the descriptor is
    // closed.
    buffers_ = {};
    seat_.CloseDevice(fd_);
}

void TDisplay::ChooseOutput() {
    const std::unique_ptr<drmModeRes, TFreeResources> resources(drmModeGetResources(fd_));
    if (!resources) {
        throw std::runtime_error(path_ + " does no mode setting");
    }
    std::vector<TConnectorPtr> connectors;
    std::vector<TConnectorState> states;
    for (int i = 0; i < resources->count_connectors; ++i) {
        TConnectorPtr c(drmModeGetConnector(fd_, resources->connectors[i])); // NOLINT
        if (c) {
            // Both lists grow together, so the chosen index fits either one even when an
            // unreadable connector was skipped.
            states.push_back(StateOf(fd_, *resources, *c));
            connectors.push_back(std::move(c));
        }
    }
    const auto choice = console::ChooseOutput(states);
    if (!choice) {
        throw std::runtime_error("no monitor is connected to " + path_);
    }
    const drmModeConnector& connector = *connectors[static_cast<std::size_t>(choice->Connector)];
    connector_ = connector.connector_id;
    crtcIndex_ = choice->Crtc;
    crtc_ = resources->crtcs[crtcIndex_]; // NOLINT(*-pointer-arithmetic)
    // Read before the first SetCrtc, as it is both what the destructor restores and the source of
    // the current mode below.
    saved_.reset(drmModeGetCrtc(fd_, crtc_));
    // A negative Mode means keeping the mode the CRTC already has; that works only if its state
    // could be read.
    if (choice->Mode >= 0) {
        mode_ = connector.modes[choice->Mode]; // NOLINT(*-pointer-arithmetic)
    } else if (saved_) {
        mode_ = saved_->mode;
    } else {
        throw std::runtime_error("cannot read the mode of " + path_);
    }
    size_ = {mode_.hdisplay, mode_.vdisplay};
}

TDumbBuffer& TDisplay::Back() {
    // Until the flip is done the display may still be scanning out this buffer, and drawing in it
    // would show.
    WaitForFlip();
    return Buffer(back_);
}

void TDisplay::Present() {
    WaitForFlip();
    const TDumbBuffer& buffer = Buffer(back_);
    if (active_) {
        // A flip only swaps the buffer on a CRTC that is already set up, so the first frame has to
        // set connector and mode as well.
        if (!shown_ || !flips_) {
            SetCrtc(buffer);
        } else if (drmModePageFlip(fd_, crtc_, buffer.Framebuffer(), DRM_MODE_PAGE_FLIP_EVENT,
                                   this) == 0) {
            flipPending_ = true;
        } else if (errno == ENODEV) {
            throw std::runtime_error("lost the display " + path_);
        } else {
            flips_ = false; // a device without flips: set each frame, as the first
            SetCrtc(buffer);
        }
    }
    // Done while suspended too. From back_ 0 the first call leaves shown_ 0 and back_ 1, the next
    // one shown_ 1 and back_ 0.
    shown_ = back_;
    back_ = 1 - back_;
}

void TDisplay::SetCrtc(const TDumbBuffer& buffer) {
    if (drmModeSetCrtc(fd_, crtc_, buffer.Framebuffer(), 0, 0, &connector_, 1, &mode_) != 0) {
        if (errno == ENODEV) {
            throw std::runtime_error("lost the display " + path_);
        }
        // EACCES or EPERM: the seat was taken away in the meantime; it shows again on return.
    }
}

TDumbBuffer& TDisplay::Buffer(int index) const {
    return *buffers_.at(static_cast<std::size_t>(index));
}

void TDisplay::Resume() {
    active_ = true;
    // A flip from before the break is no longer waited for; the CRTC is set outright instead.
    flipPending_ = false;
    if (shown_) {
        SetCrtc(Buffer(*shown_));
    }
}

void TDisplay::Dispatch() {
    // A timeout of 0 only asks whether something is there, so this can be called from the event
    // loop without holding it up.
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
        drmEventContext context{};
        // The context's version tells libdrm which handlers are filled in; page_flip_handler came
        // with version 2.
        context.version = 2;
        context.page_flip_handler = &TDisplay::OnFlip;
        drmHandleEvent(fd_, &context);
    }
}

void TDisplay::WaitForFlip() {
    if (!flipPending_) {
        return;
    }
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, FlipWaitMs) > 0 && (ready.revents & POLLIN) != 0) {
        Dispatch();
    }
    flipPending_ = false; // done, or never to be reported: the buffer is ours again
}

void TDisplay::OnFlip(int /*fd*/, unsigned /*sequence*/, unsigned /*sec*/, unsigned /*usec*/,
                      void* data) {
    // data is the pointer Present gave to drmModePageFlip, which is how a static handler finds its
    // display.
    static_cast<TDisplay*>(data)->flipPending_ = false;
}

} // namespace forms::console
