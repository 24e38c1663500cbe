# What `cmake --install` puts where, and the Debian package `cpack -G DEB`
# makes of it.  Every destination is relative, so --prefix, DESTDIR and the
# package's /usr all apply.
include(GNUInstallDirs)

install(TARGETS rovi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/rovi.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The table rovi is installed with: Japan's national holidays once the
# generated table is in the tree, and until then the commented sample, so
# that share/rovi always holds a table a user can point ROVI at.
if(EXISTS ${PROJECT_SOURCE_DIR}/data/rovitab)
  set(ROVI_INSTALLED_TABLE ${PROJECT_SOURCE_DIR}/data/rovitab)
else()
  set(ROVI_INSTALLED_TABLE ${PROJECT_SOURCE_DIR}/examples/rovitab)
endif()
install(FILES ${ROVI_INSTALLED_TABLE} DESTINATION ${CMAKE_INSTALL_DATADIR}/rovi)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/rovitab DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME rovi)
set(CPACK_PACKAGE_VENDOR "rovi")
set(CPACK_PACKAGE_CONTACT "rovi developers <rovi@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calendar for Japanese text terminals, with eras and holidays")
# The control file keeps these line breaks, under the summary line.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "rovi prints three months side by side, or a whole year, under a header\n"
  "naming the Western year, the Japanese era year and the kanshi.  Sundays,\n"
  "Saturdays and holidays are coloured and today blinks.  The holidays come\n"
  "from a plain-text table; a table of Japan's national holidays, 1949 to\n"
  "2099, is included.  Output is Shift-JIS, or UTF-8 with ROVI_CHARSET=utf-8.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read off the binary by dpkg-shlibdeps (Debian package
# dpkg-dev), so they follow however rovi happens to be linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
