// Event handlers run inside GTK's C callbacks, which no C++ exception may
// cross; every handler runs guarded, and what escapes it goes to the
// application's error report.
#pragma once

#include <exception>
#include <utility>

namespace lcl {

// Shows the default error report for the exception being handled.
void ReportCurrentException();

template <class THandler>
void Guarded(THandler&& Handler) {
    try {
        std::forward<THandler>(Handler)();
    } catch (...) {
        ReportCurrentException();
    }
}

}  // namespace lcl
