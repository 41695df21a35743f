# What `make install` (cmake --install) puts under the prefix: the programs
# and ZBar's module, the encoder library with its headers and its CMake and
# pkg-config files, the man pages, the desktop entry, the icons and the
# AppStream metadata.
# Components: Runtime (the programs and what the desktop needs) and
# Development (the library); the Debian package makes one package of each.
include(CMakePackageConfigHelpers)

set(KAVREL_APP_ID io.github.kavrel.Kavrel)
set(KAVREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kavrel)

# The library, its headers under include/kavrel/qrcode/, and its export set.
install(TARGETS kavrel_qrcode EXPORT kavrelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
file(GLOB KAVREL_QRCODE_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/qrcode/*.h)
install(FILES ${KAVREL_QRCODE_HEADERS}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kavrel/qrcode COMPONENT Development)

install(EXPORT kavrelTargets NAMESPACE kavrel::
  DESTINATION ${KAVREL_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kavrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/kavrelConfig.cmake INSTALL_DESTINATION ${KAVREL_CMAKE_DIR})
# Before 1.0 a new minor version may break the API, so only the same minor matches.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kavrelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kavrelConfig.cmake ${PROJECT_BINARY_DIR}/kavrelConfigVersion.cmake
  DESTINATION ${KAVREL_CMAKE_DIR} COMPONENT Development)

# kavrel.pc takes the prefix the files are installed under (cmake --install
# --prefix, or CPack's /usr), not the one configured, so it is written at
# install time, into a folder of its own for each prefix.
set(KAVREL_PC_PREFIX "@KAVREL_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kavrel.pc.in ${PROJECT_BINARY_DIR}/kavrel.pc.in @ONLY)
install(CODE "
  set(KAVREL_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  string(MD5 pc_dir \"\${CMAKE_INSTALL_PREFIX}\")
  set(pc_file \"${PROJECT_BINARY_DIR}/pkgconfig/\${pc_dir}/kavrel.pc\")
  configure_file(\"${PROJECT_BINARY_DIR}/kavrel.pc.in\" \"\${pc_file}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE FILES \"\${pc_file}\")
" COMPONENT Development)

# Man pages and the changelog go in compressed, as Debian wants them; gzip -n
# keeps no time stamp, so the same source gives the same package.
find_program(KAVREL_GZIP gzip)
function(kavrel_install_gzipped source destination)
  get_filename_component(name "${source}" NAME)
  set(output "${PROJECT_BINARY_DIR}/gz/${name}.gz")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/gz"
    COMMAND ${KAVREL_GZIP} -9 -n -c "${source}" > "${output}"
    DEPENDS "${source}" VERBATIM)
  string(MAKE_C_IDENTIFIER "kavrel_gz_${name}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
  install(FILES "${output}" DESTINATION "${destination}" COMPONENT ${ARGN})
endfunction()

# A shared library outside the linker's own folders is found from the
# programs' folder, so an installed tree runs wherever it is put.
set(KAVREL_PROGRAM_RPATH "")
if(BUILD_SHARED_LIBS)
  list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" system_dir)
  if(system_dir EQUAL -1)
    file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set(KAVREL_PROGRAM_RPATH "$ORIGIN/${lib_from_bin}")
  endif()
endif()

# ZBar's module, which the programs load when they first read a picture back,
# in a folder of their own under the library folder; reader/ZBarReader.cpp
# finds it there from the programs' folder.
if(TARGET kavrel_zbar)
  install(TARGETS kavrel_zbar LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kavrel COMPONENT Runtime)
endif()

# The programs and their man pages. The command line is installed once its
# target exists, which is known only when every folder has been read.
function(kavrel_install_programs)
  if(NOT KAVREL_GZIP)
    message(STATUS "gzip not found: the man pages are not installed")
  endif()
  foreach(program kavrel kavrel-cli)
    if(TARGET ${program})
      set_property(TARGET ${program} PROPERTY INSTALL_RPATH "${KAVREL_PROGRAM_RPATH}")
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
      if(KAVREL_GZIP AND EXISTS ${PROJECT_SOURCE_DIR}/doc/${program}.1)
        kavrel_install_gzipped(${PROJECT_SOURCE_DIR}/doc/${program}.1 ${CMAKE_INSTALL_MANDIR}/man1 Runtime)
      endif()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kavrel_install_programs)

# The desktop: entry, icons in the hicolor theme, AppStream metadata.
if(KAVREL_BUILD_GUI)
  set(data ${PROJECT_SOURCE_DIR}/data)
  install(FILES ${data}/${KAVREL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${data}/icons/hicolor/${size}x${size}/apps/${KAVREL_APP_ID}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT Runtime)
  endforeach()
  install(FILES ${data}/icons/${KAVREL_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
  install(FILES ${data}/${KAVREL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)
endif()
