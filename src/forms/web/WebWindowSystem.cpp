/*
 * Runs the form library's one window on the page's canvas. Input records are drained in order,
 * translated into events and queued; PollEvent takes from that queue, and WaitEvent sleeps only
 * when it yields nothing. Showing, erasing and resizing a shown window fill the background at once
 * and queue a Paint event for the same area, so the form's own drawing follows later. The error
 * box is a page dialog tracked by a flag, and its dismissal arrives as an event like other input.
 */
#include "forms/web/WebWindowSystem.h"

#include "forms/errorbox/BoxInput.h"
#include "forms/web/Page.h"
#include "forms/web/PageInput.h"
#include "forms/web/PageRecord.h"

namespace forms::web {

THandle TWebWindowSystem::CreateWindow(const TWindowParams& params) {
    // A page has one canvas: a second window has nowhere to show.
    if (open_) {
        return NoHandle;
    }
    veskora_page_open();
    open_ = true;
    background_ = params.Background;
    // Read after veskora_page_open, which takes the canvas at its size; later changes arrive as
    // Resize records.
    canvas_.SetSize({veskora_page_width(), veskora_page_height()});
    return Canvas;
}

void TWebWindowSystem::DestroyWindow(THandle window) {
    if (window == Canvas) {
        queue_.Forget(window);
        shown_ = false;
    }
}

void TWebWindowSystem::ShowWindow(THandle window) {
    if (window == Canvas && open_) {
        // Set before Erase, which does nothing while the window is hidden.
        shown_ = true;
        Erase(window, RectOfSize(canvas_.Size()));
    }
}

void TWebWindowSystem::HideWindow(THandle window) {
    if (window == Canvas) {
        shown_ = false;
    }
}

TSize TWebWindowSystem::ClientSize(THandle window) const {
    return window == Canvas && open_ ? canvas_.Size() : TSize{};
}

void TWebWindowSystem::SetBackground(THandle window, TColor rgb) {
    if (window == Canvas) {
        background_ = rgb;
    }
}

void TWebWindowSystem::Erase(THandle window, const TRect& area) {
    if (window != Canvas || !shown_) {
        return;
    }
    // On an 800 by 600 canvas, an area from (700, 500) to (900, 700) is cut at (800, 600); one
    // wholly outside queues no Paint.
    const TRect clipped = Intersect(area, RectOfSize(canvas_.Size()));
    if (clipped.IsEmpty()) {
        return;
    }
    const TRect rects[] = {clipped};
    canvas_.FillRects(background_, rects);
    queue_.Push(TEvent::Paint(window, clipped));
}

TRasterTarget& TWebWindowSystem::BeginPaint(THandle window) {
    if (window != Canvas || !shown_) {
        return noTarget_;
    }
    return canvas_;
}

void TWebWindowSystem::EndPaint(THandle /*window*/) {}

void TWebWindowSystem::TakeRecords() {
    std::array<int, 4> record{};
    while (veskora_page_take(record.data()) != 0) {
        Translate(record);
    }
}

// The one translation of the page's input into the library's events.
void TWebWindowSystem::Translate(const std::array<int, 4>& record) {
    switch (static_cast<TPageRecord>(record[0])) {
    case TPageRecord::Press:
        if (const auto button = ButtonOf(record[1])) {
            queue_.Push(TEvent::MouseDown(Canvas, *button, {}, {record[2], record[3]}));
        }
        break;
    case TPageRecord::Tap:
        // A tap record carries no y, so 0 is passed: x 600 on a width of 800 becomes a right press
        // at (600, 0).
        queue_.Push(TEvent::MouseDown(Canvas, TapButton(record[1], record[2]), {}, {record[1], 0}));
        break;
    case TPageRecord::Key: {
        const Word key = KeyOf(record[1]);
        // The box's own keys close it, as everywhere; the form takes no key while it is up.
        if (boxUp_ && errorbox::TBoxInput({}).Key(key).Dismiss) {
            queue_.Push(TEvent::BoxDismissed(Box));
        } else {
            queue_.Push(TEvent::KeyDown(Canvas, key, ShiftOf(record[2])));
        }
        break;
    }
    case TPageRecord::Resize:
        // Full screen entered or left, a resize, a phone turned: the screen again, whole.
        canvas_.SetSize({record[1], record[2]});
        // Needs the new size already set, because Erase clips to it; while hidden, only the size
        // is kept.
        Erase(Canvas, RectOfSize(canvas_.Size()));
        break;
    case TPageRecord::BoxOk:
        if (boxUp_) {
            // This only reports the click: boxUp_ stays set until CloseErrorBox.
            queue_.Push(TEvent::BoxDismissed(Box));
        }
        break;
    }
}

std::optional<TEvent> TWebWindowSystem::PollEvent() {
    TakeRecords();
    return queue_.Take();
}

TEvent TWebWindowSystem::WaitEvent() {
    for (;;) {
        if (auto event = PollEvent()) {
            return *event;
        }
        // After waking, the loop polls again, since a record may yield no event, such as a side
        // button's press.
        veskora_page_wait();
    }
}

THandle TWebWindowSystem::OpenErrorBox(THandle /*owner*/, const std::string& caption,
                                       const std::string& text) {
    if (boxUp_) {
        return NoHandle;
    }
    veskora_page_box(caption.c_str(), text.c_str());
    boxUp_ = true;
    return Box;
}

void TWebWindowSystem::CloseErrorBox(THandle box) {
    // The flag makes a second close of the same box do nothing.
    if (box == Box && boxUp_) {
        veskora_page_unbox();
        boxUp_ = false;
    }
}

} // namespace forms::web
