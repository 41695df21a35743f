# Hostile input in the real window, one test per group of cases; each starts
# a virtual display and a temporary HOME of its own.
foreach(group texts pastes clipboard comment actions save)
  add_test(NAME hostile_${group}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/hostile/hostile-input.sh $<TARGET_FILE:kavrel> ${group})
  set_tests_properties(hostile_${group} PROPERTIES
    TIMEOUT 900
    RESOURCE_LOCK x_display
    ENVIRONMENT "${KAVREL_LSAN_OPTIONS};ASAN_OPTIONS=fast_unwind_on_malloc=0")
endforeach()
