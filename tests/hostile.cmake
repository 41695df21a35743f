include(${CMAKE_CURRENT_LIST_DIR}/sanitizer-options.cmake)

# Hostile input in the real window, one test per group of cases; each starts
# a virtual display and a temporary HOME of its own.
foreach(group texts pastes clipboard comment actions save)
  set(environment "${KAVREL_LSAN_OPTIONS};${KAVREL_ASAN_OPTIONS}")
  # Full stacks through GTK only where the file chooser opens, whose leaks
  # the suppressions know by a frame further up; elsewhere unwinding on every
  # allocation would slow GTK's layout of long lines to a crawl.
  if(group STREQUAL "actions" OR group STREQUAL "save")
    set(environment "${KAVREL_LSAN_OPTIONS};${KAVREL_ASAN_OPTIONS}:fast_unwind_on_malloc=0")
  endif()
  add_test(NAME hostile_${group}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/hostile/hostile-input.sh $<TARGET_FILE:kavrel> ${group})
  set_tests_properties(hostile_${group} PROPERTIES
    TIMEOUT 900
    ENVIRONMENT "${environment}")
endforeach()
