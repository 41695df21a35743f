# kavrel-cli as scripts use it. The tests run the program itself; ZBar checks
# what --verify reads, zbarimg and quirc read every format.
add_executable(cli_tests cli/CliTest.cpp)
target_link_libraries(cli_tests PRIVATE kavrel::qrcode GTest::gtest_main)
# The 100,000-line batch takes minutes under the sanitizers; a tenth runs the same code.
set(cli_environment "")
if(KAVREL_SANITIZE)
  set(cli_environment KAVREL_CLI_BATCH_LINES=10000)
endif()
gtest_discover_tests(cli_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  PROPERTIES LABELS cli ENVIRONMENT "${cli_environment}")
target_compile_definitions(cli_tests PRIVATE KAVREL_CLI_PROGRAM="$<TARGET_FILE:kavrel-cli>")
add_dependencies(cli_tests kavrel-cli)

# zbarimg and quirc reading every format, and the peers' versions; the tools
# of the reader sweep, outside the sanitizers like it.
if(NOT KAVREL_SANITIZE)
  find_program(KAVREL_RSVG_CONVERT rsvg-convert REQUIRED)
  pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
  pkg_check_modules(QRCODEGEN REQUIRED IMPORTED_TARGET qrcodegencpp)
  add_executable(cli_reader_tests cli/CliReadersTest.cpp)
  target_include_directories(cli_reader_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_compile_definitions(cli_reader_tests PRIVATE KAVREL_CLI_PROGRAM="$<TARGET_FILE:kavrel-cli>")
  target_link_libraries(cli_reader_tests PRIVATE kavrel::picture PkgConfig::QRENCODE PkgConfig::QRCODEGEN
    GTest::gtest_main)
  add_dependencies(cli_reader_tests kavrel-cli)
  # One label only: a list here reaches set_tests_properties unquoted, so its
  # second item would swallow FIXTURES_REQUIRED and the tests would not wait
  # for node-quirc.
  gtest_discover_tests(cli_reader_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS readers FIXTURES_REQUIRED quirc)
  gtest_discover_tests(cli_reader_tests TEST_PREFIX "all." TEST_FILTER "*EveryFormat*"
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS long ENVIRONMENT KAVREL_CLI_SWEEP=all FIXTURES_REQUIRED quirc TIMEOUT 600)
endif()

# The man page renders without a single groff warning.
find_program(KAVREL_GROFF groff)
if(KAVREL_GROFF)
  add_test(NAME cli_man_page COMMAND sh -c "\"$0\" -ww -man -Tutf8 \"$1\" 2>&1 >/dev/null"
    ${KAVREL_GROFF} ${PROJECT_SOURCE_DIR}/doc/kavrel-cli.1)
  # Anything groff says is a warning.
  set_tests_properties(cli_man_page PROPERTIES LABELS cli FAIL_REGULAR_EXPRESSION ".")
endif()
