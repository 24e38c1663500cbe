# The Debian package `make deb` makes of what install.cmake installs, with
# cpack -G DEB: its control fields, the components it holds, and the check
# that its build was configured for /usr.

set(CPACK_PACKAGE_NAME rovi)
set(CPACK_PACKAGE_VENDOR "rovi")
set(CPACK_PACKAGE_CONTACT "rovi maintainers <maintainers@users.noreply.c-seed-60c02bdc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calendar for Japanese text terminals, with eras and holidays")
# The control file keeps these line breaks, under the summary line.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "rovi prints three months side by side, or a whole year, under a header\n"
  "naming the Western year, the Japanese era year and the kanshi.  Sundays,\n"
  "Saturdays and holidays are coloured and today blinks.  The holidays come\n"
  "from plain-text tables: the system table brings in Japan's days off,\n"
  "1901 to 2099, which rovi works out itself, and a table of one's own\n"
  "adds to them.  rovi -q tells a script whether a day is a day off, -b\n"
  "finds business days and -e writes the holidays as iCalendar.  The\n"
  "locale decides the output: UTF-8 in a UTF-8 locale, else Shift-JIS;\n"
  "ROVI_CHARSET overrides it.")
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};rovi;Unspecified;/"
  "${PROJECT_BINARY_DIR};rovi;deb;/")
# The package installs where the build was configured to go, so that rovi
# finds its system table there; cpack refuses anything but /usr (below).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# The first Debian revision of each version; packaging/changelog.Debian
# names it in its newest entry.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read off the binary by dpkg-shlibdeps (Debian package
# dpkg-dev), so they follow however rovi happens to be linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

# Read by cpack for each package it makes.  A Debian package lives under
# /usr: a build configured for /usr/local (the default) would look for its
# table where the package does not put it.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "This build is configured for ${CPACK_PACKAGING_INSTALL_PREFIX}; "
    "a Debian package needs a build configured with -DCMAKE_INSTALL_PREFIX=/usr: use make deb")
endif()
]] @ONLY)
include(CPack)
