# The environment that sanitizer runs of the window and the GUI layer need,
# for every file that registers such tests; included by each, so the order of
# the includes does not matter.
include_guard(DIRECTORY)

# GTK, GLib, Pango and fontconfig keep caches until exit that LeakSanitizer
# would report; the suppressions name only those system libraries.
set(KAVREL_LSAN_OPTIONS "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
# Likewise the one AddressSanitizer report inside GLib that a paste can reach;
# more options follow it after a colon.
set(KAVREL_ASAN_OPTIONS "ASAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/asan.supp")
