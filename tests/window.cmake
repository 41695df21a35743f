# Tests of the GUI layer and the window.

include(${CMAKE_CURRENT_LIST_DIR}/sanitizer-options.cmake)

# Display-free: bitmaps, text, layout, alignment and the preview's rules.
add_executable(window_rules_tests LclTextAndRulesTest.cpp LclBitmapTest.cpp LclBackgroundWorkerTest.cpp
  Unit1PreviewTest.cpp)
target_link_libraries(window_rules_tests PRIVATE kavrel_preview GTest::gtest_main)
gtest_discover_tests(window_rules_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  PROPERTIES ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")

# Display-free too: the status line's verdict on painted previews, read with ZBar.
add_executable(window_verdict_tests Unit1ScanVerdictTest.cpp)
target_link_libraries(window_verdict_tests PRIVATE kavrel_scan_verdict GTest::gtest_main)
gtest_discover_tests(window_verdict_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  PROPERTIES ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")
# The same without ZBar's module, in a program of its own: ZBar is looked for once.
if(TARGET kavrel_reader)
  add_executable(window_verdict_unavailable_tests Unit1ScanUnavailableTest.cpp)
  target_link_libraries(window_verdict_unavailable_tests PRIVATE kavrel_scan_verdict GTest::gtest_main)
  gtest_discover_tests(window_verdict_unavailable_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")
endif()

# The real program under a virtual display, driven as a user drives it: the
# whole run at the reference density without a window manager, then under
# openbox, which decorates, places and limits the window, and at 192 pixels
# per inch, where the layout and its minimum size double. Every window test
# starts a display of its own (Xvfb -displayfd picks a free number), so they
# need no lock and run side by side.
set(KAVREL_WINDOW_TEST_ENVIRONMENT
  # Full stacks through GTK, which has no frame pointers, so that a
  # suppression can see which GTK function leaked.
  "${KAVREL_LSAN_OPTIONS};${KAVREL_ASAN_OPTIONS}:fast_unwind_on_malloc=0")
# The variants change the screen, not the code that the sanitizers watch;
# the sanitizer build runs the reference only, which keeps CI short.
set(window_e2e_variants reference)
if(NOT KAVREL_SANITIZE)
  list(APPEND window_e2e_variants openbox 192dpi)
endif()
foreach(variant ${window_e2e_variants})
  set(name window_e2e)
  set(environment ${KAVREL_WINDOW_TEST_ENVIRONMENT})
  if(variant STREQUAL "openbox")
    set(name window_e2e_openbox)
    list(APPEND environment "KAVREL_TEST_WM=openbox")
  elseif(variant STREQUAL "192dpi")
    set(name window_e2e_192dpi)
    list(APPEND environment "KAVREL_TEST_DPI=192")
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window-e2e.sh $<TARGET_FILE:kavrel>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
endforeach()

# The command line, which needs no display.
add_test(NAME kavrel_command_line COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/command-line.sh $<TARGET_FILE:kavrel>)
set_tests_properties(kavrel_command_line PROPERTIES TIMEOUT 60 ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")

# The status line's verdict against zbarimg, the preview's menu and the
# clipboard, and the names screen readers hear: at the reference density,
# under openbox, and at 192 dpi, where the same texts get larger modules.
foreach(variant "" openbox 192dpi)
  set(name status_line_e2e)
  set(environment ${KAVREL_WINDOW_TEST_ENVIRONMENT})
  if(variant STREQUAL "openbox")
    list(APPEND environment "KAVREL_TEST_WM=openbox")
  elseif(variant STREQUAL "192dpi")
    list(APPEND environment "KAVREL_TEST_DPI=192")
  endif()
  if(variant)
    set(name status_line_e2e_${variant})
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/status-line-e2e.sh $<TARGET_FILE:kavrel>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
endforeach()

# Forms from their layouts; GTK widgets need a display.
add_executable(lcl_form_tests LclFormTest.cpp)
target_link_libraries(lcl_form_tests PRIVATE kavrel::lcl GTest::gtest)
add_test(NAME lcl_form_tests
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-with-display.sh 640x480x24 $<TARGET_FILE:lcl_form_tests>)
set_tests_properties(lcl_form_tests PROPERTIES
  TIMEOUT 120
  ENVIRONMENT "${KAVREL_LSAN_OPTIONS}")
