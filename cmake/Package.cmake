# `make deb`: CPack's Debian packages, one per install component:
#   kavrel        the programs, man pages, desktop entry, icons, AppStream data
#   libkavrel-dev the encoder library, its headers, CMake and pkg-config files
# The dependencies come from dpkg-shlibdeps on the programs, not from a list.
# Packages install under /usr, CPack's default for Debian packages.
set(CPACK_PACKAGE_NAME kavrel)
set(CPACK_PACKAGE_VENDOR "The Kavrel developers")
set(CPACK_PACKAGE_CONTACT "The Kavrel developers <kavrel@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# CPack puts a summary set here before each package's own first line; left at
# CPack's default it is not, and each description below starts with its synopsis.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL Runtime Development)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kavrel)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "QR Code generator with its own encoder
Kavrel turns the text you type or paste into a QR Code symbol, shows it in
its window with a one-line comment over the corner, and saves the picture
as a BMP file. Its encoder chooses the data mode and the smallest version
that holds the text, adds the Reed-Solomon error correction and picks the
best of the eight masks.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkavrel-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "QR Code encoder library of Kavrel (development files)
The encoder behind the Kavrel window as a C++20 library: text in, a square
grid of modules with its quiet zone out. It needs nothing but the standard
library. This package holds the static library, its headers, a CMake
package (find_package(kavrel), target kavrel::qrcode) and a pkg-config
file (kavrel).")

# Every Debian package carries its copyright file and changelog; only the
# packages install them, a plain `make install` leaves them out.
foreach(component Runtime Development)
  string(TOUPPER ${component} upper)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${doc_dir} COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(KAVREL_GZIP)
    install(FILES ${PROJECT_BINARY_DIR}/gz/changelog.gz
      DESTINATION ${doc_dir} COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()
if(KAVREL_GZIP)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/gz/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gz
    COMMAND ${KAVREL_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/gz/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
  add_custom_target(kavrel_gz_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/gz/changelog.gz)
endif()

# `make package_source`: the sources as a tarball, without build folders or git.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/" "/node_modules/" "\\.swp$")

include(CPack)
