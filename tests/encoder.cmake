# One test file per class or stage of the encoder.
kavrel_add_test(encoder_tests SOURCES
  BitArrayTest.cpp
  ContainersTest.cpp
  EncoderBlocksTest.cpp
  EncoderSegmentsTest.cpp
  EncoderTest.cpp
  GenericGFTest.cpp
  MaskSearchTest.cpp
  MaskUtilTest.cpp
  MatrixUtilTest.cpp
  QRCodeSymbolTest.cpp
  ReedSolomonEncoderTest.cpp
  VersionTest.cpp
)

# The facade on hostile input.
kavrel_add_test(encoder_robustness_tests SOURCES EncoderRobustnessTest.cpp)

# Memcheck of the encoder's test binaries, in the plain build only: valgrind
# cannot run what AddressSanitizer has instrumented. It passes on valgrind's
# verdict alone (leaks count as errors), so a failing test case shows once, in
# its own test, and not again here.
if(NOT KAVREL_SANITIZE)
  find_program(KAVREL_VALGRIND valgrind)
  if(NOT KAVREL_VALGRIND)
    message(STATUS "valgrind not found: the memcheck tests are left out")
  endif()
endif()
if(NOT KAVREL_SANITIZE AND KAVREL_VALGRIND)
  foreach(binary encoder_tests encoder_robustness_tests)
    add_test(NAME ${binary}_memcheck
      COMMAND ${KAVREL_VALGRIND} --tool=memcheck --error-exitcode=99 --leak-check=full $<TARGET_FILE:${binary}>)
    set_tests_properties(${binary}_memcheck PROPERTIES LABELS memcheck TIMEOUT 900
      PASS_REGULAR_EXPRESSION "ERROR SUMMARY: 0 errors from 0 contexts")
  endforeach()
endif()
