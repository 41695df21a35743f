/*
 * Keeps at most one GLib idle source pending per object; FSource holds its id, or 0 when none is
 * queued.
 */
#include "lcl/IdleCall.h"

#include "lcl/Guarded.h"

namespace lcl {

TIdleCall::TIdleCall(std::function<void()> Call) : FCall(std::move(Call)) {}

TIdleCall::~TIdleCall() {
    if (FSource != 0) g_source_remove(FSource);
}

void TIdleCall::Request() {
    if (FSource == 0) FSource = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &TIdleCall::Run, this, nullptr);
}

gboolean TIdleCall::Run(gpointer Self) {
    auto& Call = *static_cast<TIdleCall*>(Self);
    // Cleared before the call, so the call may itself Request another round.
    Call.FSource = 0;
    Guarded(Call.FCall);
    return G_SOURCE_REMOVE;
}

}  // namespace lcl
