# Tests of the GUI layer and the window.
kavrel_add_test(lcl_bmp_tests SOURCES LclBmpWriterTest.cpp LIBS kavrel::bmp)

# GTK, GLib, Pango and fontconfig keep caches until exit that LeakSanitizer
# would report; the suppressions name only those system libraries.
set(KAVREL_LSAN_OPTIONS "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0")
# Likewise the one AddressSanitizer report inside GLib that a paste can reach;
# more options follow it after a colon.
set(KAVREL_ASAN_OPTIONS "ASAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/asan.supp")

# Display-free: bitmaps, text, layout, alignment and the preview's rules.
add_executable(window_rules_tests LclTextAndRulesTest.cpp LclBitmapTest.cpp Unit1PreviewTest.cpp)
target_link_libraries(window_rules_tests PRIVATE kavrel_preview GTest::gtest_main)
gtest_discover_tests(window_rules_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  PROPERTIES ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")

# Display-free too: the status line's verdict on painted previews, read with ZBar.
add_executable(window_verdict_tests Unit1ScanVerdictTest.cpp)
target_link_libraries(window_verdict_tests PRIVATE kavrel_scan_verdict GTest::gtest_main)
gtest_discover_tests(window_verdict_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  PROPERTIES ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")

# The real program under a virtual display, driven as a user drives it.
add_test(NAME window_e2e COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window-e2e.sh $<TARGET_FILE:kavrel>)
set_tests_properties(window_e2e PROPERTIES
  TIMEOUT 300
  RESOURCE_LOCK x_display
  # Full stacks through GTK, which has no frame pointers, so that a
  # suppression can see which GTK function leaked.
  ENVIRONMENT "${KAVREL_LSAN_OPTIONS};${KAVREL_ASAN_OPTIONS}:fast_unwind_on_malloc=0")

# Forms from their layouts; GTK widgets need a display.
add_executable(lcl_form_tests LclFormTest.cpp)
target_link_libraries(lcl_form_tests PRIVATE kavrel::lcl GTest::gtest)
add_test(NAME lcl_form_tests
  COMMAND xvfb-run -a -s "-screen 0 640x480x24" $<TARGET_FILE:lcl_form_tests>)
set_tests_properties(lcl_form_tests PROPERTIES
  TIMEOUT 120
  RESOURCE_LOCK x_display
  ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")
