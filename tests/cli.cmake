# kavrel-cli as scripts use it. The tests run the program itself; ZBar checks
# what --verify reads, zbarimg and quirc read every format.
kavrel_add_test(cli_tests SOURCES cli/CliTest.cpp LABELS cli)
target_compile_definitions(cli_tests PRIVATE KAVREL_CLI_PROGRAM="$<TARGET_FILE:kavrel-cli>")
add_dependencies(cli_tests kavrel-cli)
