// A call made once at the next idle moment of the event loop, however often
// it is asked for before then: after the screen has been repainted, since
// GTK repaints at a higher priority than idle work.
#pragma once

#include <glib.h>

#include <functional>

namespace lcl {

class TIdleCall {
public:
    explicit TIdleCall(std::function<void()> Call);
    TIdleCall(const TIdleCall&) = delete;
    TIdleCall& operator=(const TIdleCall&) = delete;
    // A call asked for and not yet made is not made.
    ~TIdleCall();

    // Makes the call at the next idle moment unless it is already asked for.
    void Request();
    bool Requested() const { return FSource != 0; }

private:
    static gboolean Run(gpointer Self);

    std::function<void()> FCall;
    guint FSource = 0;
};

}  // namespace lcl
