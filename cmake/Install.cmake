# Installation as a Unix program (cmake --install, /usr/local by default) and the
# Debian package (cpack -G DEB, installing under /usr).
#
#   bin/virozaz                        the program (installed by src/app)
#   share/man/man1/virozaz.1.gz        its manual page
#   share/virozaz/VIROZAZ.HLP          the supplied help file
#   share/virozaz/ZEBRUN.BXT           the sample batch template
#
# The program reads its files in the current directory only; the two supplied files
# are there for the user to copy, as the manual page tells.
include(GNUInstallDirs)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr/local CACHE PATH "Installation prefix" FORCE)
endif()

# Installing and packaging copy what was built and never build as a side effect
# (cpack would otherwise build every target, the tests too); `make package` still
# builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VIROZAZ_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/virozaz)

# Manual pages are installed compressed, as Debian wants them; -n keeps the archive
# free of the build's time stamp so that the package is reproducible.
find_program(VIROZAZ_GZIP gzip)
set(man_source ${PROJECT_SOURCE_DIR}/share/man/virozaz.1)
if(VIROZAZ_GZIP)
  set(man_page ${PROJECT_BINARY_DIR}/share/man/virozaz.1.gz)
  add_custom_command(
    OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/share/man
    COMMAND ${VIROZAZ_GZIP} -9nc ${man_source} > ${man_page}
    DEPENDS ${man_source}
    COMMENT "Compressing the manual page virozaz.1"
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page})
else()
  set(man_page ${man_source})
  add_custom_target(man_page)
endif()

install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/share/VIROZAZ.HLP ${PROJECT_SOURCE_DIR}/share/ZEBRUN.BXT
        DESTINATION ${VIROZAZ_DATA_DESTINATION})

# --- The Debian package ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME virozaz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VIROZAZ developers")
set(CPACK_PACKAGE_CONTACT "VIROZAZ developers <dev@virozaz.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for the ZEB stock-quote downloader")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary in front as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VIROZAZ prepares the parameter file ZEB.CNF and the startup batch file
ZEBRUN.BAT of ZEB, the DOS program that downloads stock quotes from the
Prodigy online service. It shows the 80x25 PC text screen in a terminal,
finds the Prodigy installation on the configured DOS drives and imports the
account settings.")
# The dependencies come from the libraries the binary really links (ncursesw among
# them); without dpkg-shlibdeps they are named by hand for current Debian.
find_program(VIROZAZ_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VIROZAZ_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libncursesw6, libtinfo6")
endif()

include(CPack)
