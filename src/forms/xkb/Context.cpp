/*
 * Makes an xkbcommon context and replaces its log function with an empty one, skipping that step
 * when creation failed and the pointer is null.
 */
#include "forms/xkb/Context.h"

#include <cstdarg>

namespace forms::xkb {

namespace {

void Silent(xkb_context* /*context*/, xkb_log_level /*level*/, const char* /*format*/,
            va_list /*args*/) {}

} // namespace

TXkbPtr<xkb_context> NewQuietContext() {
    TXkbPtr<xkb_context> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (context) {
        xkb_context_set_log_fn(context.get(), Silent);
    }
    return context;
}

} // namespace forms::xkb
