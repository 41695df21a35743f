# Tests that decode our symbols with real QR readers.

# Texts sized to land on a chosen version, with the bytes a reader must return.
add_library(kavrel_reader_samples STATIC readers/Samples.cpp)
target_link_libraries(kavrel_reader_samples PUBLIC kavrel::qrcode)

# In-process ZBar, where it was found (the top level says when it was not).
if(TARGET kavrel_reader)
  kavrel_add_test(zbar_round_trip_tests SOURCES ZBarRoundTripTest.cpp
    LIBS kavrel_reader_samples kavrel::reader LABELS readers)
  kavrel_add_test(zbar_reader_tests SOURCES ZBarReaderTest.cpp LIBS kavrel::reader LABELS readers)
  kavrel_add_test(zbar_reader_unavailable_tests SOURCES ZBarReaderUnavailableTest.cpp LIBS kavrel::reader
    LABELS readers)
endif()

# zbarimg and quirc reading our saved BMPs. Not under the sanitizers: the
# readers are not ours, and the in-process ZBar test already runs the
# encoder over every version there.
find_program(KAVREL_ZBARIMG zbarimg)
find_program(KAVREL_NODE node)
if(TARGET kavrel_picture AND NOT KAVREL_SANITIZE AND NOT (KAVREL_ZBARIMG AND KAVREL_NODE))
  message(STATUS "zbarimg (zbar-tools) or node (nodejs) not found: the reader sweep is left out")
elseif(TARGET kavrel_picture AND NOT KAVREL_SANITIZE)
  set(KAVREL_QUIRC_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/readers/quirc-read.js)
  set(quirc_dir ${CMAKE_CURRENT_BINARY_DIR}/readers-node)
  set(KAVREL_QUIRC_MODULES ${quirc_dir}/node_modules)
  configure_file(readers/ReaderTools.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/tests/readers/ReaderTools.h @ONLY)

  # node-quirc comes from npm into the build tree, so a clean clone needs no
  # step of its own; the fixture makes every sweep test wait for it.
  add_test(NAME readers.install_quirc
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/readers/install-quirc.sh ${quirc_dir})
  set_tests_properties(readers.install_quirc PROPERTIES
    FIXTURES_SETUP quirc LABELS readers TIMEOUT 600)

  add_executable(reader_sweep_tests readers/ReaderSweepTest.cpp)
  target_include_directories(reader_sweep_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_link_libraries(reader_sweep_tests PRIVATE kavrel_reader_samples kavrel::picture GTest::gtest_main)
  # The same tests twice: in every run a slice of the first 7 texts of each
  # version, one of each kind, and the whole sweep of 50 texts per version
  # in `make test-long`.
  gtest_discover_tests(reader_sweep_tests TEST_PREFIX "slice."
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS readers ENVIRONMENT KAVREL_SWEEP_TEXTS=7 FIXTURES_REQUIRED quirc)
  gtest_discover_tests(reader_sweep_tests TEST_PREFIX "full."
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS long ENVIRONMENT KAVREL_SWEEP_TEXTS=50 FIXTURES_REQUIRED quirc TIMEOUT 1200)
endif()
