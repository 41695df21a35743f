# The installed tree and the Debian packages, checked as a user, a packager
# and another project meet them. The tree is installed once (DESTDIR into the
# build folder) from what the build already made; the other tests read it.
if(NOT KAVREL_INSTALL)
  return()
endif()

set(install_dir ${CMAKE_CURRENT_BINARY_DIR}/install)
set(install_root ${install_dir}/root)
set(install_scripts ${CMAKE_CURRENT_SOURCE_DIR}/install)
set(has_cli $<TARGET_EXISTS:kavrel-cli>)
set(has_zbar $<TARGET_EXISTS:kavrel_zbar>)

add_test(NAME install.tree
  COMMAND sh -c "rm -rf \"$1\" && DESTDIR=\"$1\" \"$2\" --install \"$3\" >/dev/null"
    sh ${install_root} ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR})
set_tests_properties(install.tree PROPERTIES FIXTURES_SETUP installed LABELS install)

add_test(NAME install.files
  COMMAND ${install_scripts}/check-tree.sh ${install_root} ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_LIBDIR}
    ${PROJECT_VERSION} ${has_cli} ${has_zbar})
set_tests_properties(install.files PROPERTIES FIXTURES_REQUIRED installed LABELS install TIMEOUT 120)

# The window's screenshot for the AppStream data is made here. Under the
# sanitizers it takes the suppressions the window's own tests set, known only
# once the folder has been read.
function(kavrel_add_installed_window_test)
  add_test(NAME install.window
    COMMAND ${install_scripts}/installed-window.sh ${install_root} ${CMAKE_INSTALL_PREFIX}
      ${install_dir}/screenshots/main-window.png)
  set_tests_properties(install.window PROPERTIES
    FIXTURES_REQUIRED installed LABELS install TIMEOUT 180
    ENVIRONMENT "${KAVREL_LSAN_OPTIONS};${KAVREL_ASAN_OPTIONS}:fast_unwind_on_malloc=0")
endfunction()
if(KAVREL_BUILD_GUI)
  cmake_language(DEFER CALL kavrel_add_installed_window_test)
endif()

# The consumers compile with the sanitizers when the library under test has them.
set(consumer_environment "")
if(KAVREL_SANITIZE)
  set(consumer_environment "CXXFLAGS=-fsanitize=address,undefined;LDFLAGS=-fsanitize=address,undefined")
endif()
add_test(NAME install.consumer_find_package
  COMMAND ${install_scripts}/consumer.sh find-package ${install_dir}/find-package
    ${install_root} ${CMAKE_INSTALL_PREFIX})
add_test(NAME install.consumer_pkg_config
  COMMAND ${install_scripts}/consumer.sh pkg-config ${install_dir}/pkg-config
    ${install_root} ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_LIBDIR} ${PROJECT_VERSION})
set_tests_properties(install.consumer_find_package install.consumer_pkg_config PROPERTIES
  FIXTURES_REQUIRED installed)
add_test(NAME install.consumer_add_subdirectory
  COMMAND ${install_scripts}/consumer.sh add-subdirectory ${install_dir}/add-subdirectory ${PROJECT_SOURCE_DIR})
set_tests_properties(install.consumer_find_package install.consumer_pkg_config install.consumer_add_subdirectory
  PROPERTIES LABELS install TIMEOUT 300 ENVIRONMENT "${consumer_environment}")

# The package is made from the plain build only: a sanitized program is no
# program to ship.
find_program(KAVREL_DPKG_DEB dpkg-deb)
find_program(KAVREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KAVREL_SANITIZE)
  return()
elseif(NOT KAVREL_DPKG_DEB OR NOT KAVREL_DPKG_SHLIBDEPS)
  message(STATUS "dpkg-deb or dpkg-shlibdeps (dpkg-dev) not found: the package test is left out")
  return()
endif()
add_test(NAME package.deb
  COMMAND ${install_scripts}/package-test.sh ${PROJECT_BINARY_DIR} ${install_dir}/package ${PROJECT_VERSION} ${has_cli} ${has_zbar})
set_tests_properties(package.deb PROPERTIES LABELS install TIMEOUT 300)
