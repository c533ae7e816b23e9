# Installation as a Unix program (cmake --install, /usr/local by default) and the
# Debian package (cpack -G DEB, installing under /usr; `make package` builds it).
#
#   bin/virozaz                               the program (installed by src/app)
#   share/man/man1/virozaz.1.gz               its manual page, naming the folders below
#   share/virozaz/VIROZAZ.HLP                 the supplied help file
#   share/virozaz/ZEBRUN.BXT                  the sample batch template
#   share/doc/virozaz/examples/*.conf         the demo tree's DOSBox configuration
#   share/doc/virozaz/copyright, changelog.gz the licence and the Debian changelog
#
# The program reads its files in the current directory only; the supplied files are
# there for the user to copy, as the manual page tells. The help file and the template
# are files the user needs, so they stay out of share/doc, which a system may leave out.
include(GNUInstallDirs)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr/local CACHE PATH "Installation prefix" FORCE)
endif()

# Installing and packaging copy what was built and never build as a side effect
# (cpack would otherwise build every target, the tests too); `make install` and
# `make package` build first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VIROZAZ_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/virozaz)
set(VIROZAZ_EXAMPLES_DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Compressed files as Debian wants them: -9 for the smallest, -n keeps the build's
# time stamp out so that the package is reproducible.
find_program(VIROZAZ_GZIP gzip REQUIRED)

set(changelog_source ${PROJECT_SOURCE_DIR}/debian/changelog)
set(changelog ${PROJECT_BINARY_DIR}/share/doc/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/share/doc
  COMMAND ${VIROZAZ_GZIP} -9nc ${changelog_source} > ${changelog}
  DEPENDS ${changelog_source}
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(virozaz_changelog ALL DEPENDS ${changelog})

install(FILES ${PROJECT_BINARY_DIR}/share/VIROZAZ.HLP ${PROJECT_SOURCE_DIR}/share/ZEBRUN.BXT
        DESTINATION ${VIROZAZ_DATA_DESTINATION})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB dosbox_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/share/demo/*.conf)
install(FILES ${dosbox_examples} DESTINATION ${VIROZAZ_EXAMPLES_DESTINATION})
set(VIROZAZ_EXAMPLE_NAMES "")
foreach(example IN LISTS dosbox_examples)
  get_filename_component(name ${example} NAME)
  string(APPEND VIROZAZ_EXAMPLE_NAMES " \"${name}\"")
endforeach()

# The manual page names the folders the files went to, so it is written when it is
# installed, for the prefix it is installed under (cmake --install --prefix, or /usr
# in the package).
configure_file(${PROJECT_SOURCE_DIR}/cmake/install_man_page.cmake.in
               ${PROJECT_BINARY_DIR}/install_man_page.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/install_man_page.cmake)

# --- The Debian package ---
# The version and the maintainer of the newest changelog entry; the package is made
# only when that entry is the project's version.
file(STRINGS ${changelog_source} changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "^virozaz \\(([^)]+)\\)" _ "${changelog_head}")
set(VIROZAZ_CHANGELOG_VERSION "${CMAKE_MATCH_1}")
file(STRINGS ${changelog_source} changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" VIROZAZ_MAINTAINER "${changelog_trailer}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME virozaz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VIROZAZ developers")
set(CPACK_PACKAGE_CONTACT "${VIROZAZ_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for the ZEB stock-quote downloader")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install with DESTDIR, so that the install steps see /usr as the prefix the files
# are for (the manual page names it).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
# Stripped as Debian strips, by the check script below, not by CPack's plain strip.
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VIROZAZ_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary in front as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VIROZAZ prepares the parameter file ZEB.CNF and the startup batch file
ZEBRUN.BAT of ZEB, the DOS program that downloads stock quotes from the
Prodigy online service. It shows the 80x25 PC text screen in a terminal,
finds the Prodigy installation on the DOS drives, which it can take from a
DOSBox configuration, and imports the account settings.")
# The dependencies come from the libraries the binary really links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
find_program(VIROZAZ_DPKG_SHLIBDEPS dpkg-shlibdeps)

# Run by cpack: refuses a package that Debian would not take, then strips the program.
if(VIROZAZ_STATIC_RUNTIME)
  set(VIROZAZ_PACKAGED_RUNTIME "linked in")
else()
  set(VIROZAZ_PACKAGED_RUNTIME shared)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/package_checks.cmake.in ${PROJECT_BINARY_DIR}/package_checks.cmake
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_checks.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/package_strip.cmake.in ${PROJECT_BINARY_DIR}/package_strip.cmake
               @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/package_strip.cmake)

include(CPack)
