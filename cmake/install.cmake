# What `cmake --install` puts where; package.cmake makes the Debian package
# of it.  Every destination is relative, so --prefix and DESTDIR apply; but
# rovi looks for its system table under the data directory of the prefix it
# was configured with, so a build is meant to be installed where it was
# configured to go.  The install directories come from GNUInstallDirs, which
# the top-level CMakeLists.txt includes.

install(TARGETS rovi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack's, or cmake --install --strip) also drops the
# sections that only name the compilers and linkers that made the binary,
# which strip on its own keeps.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/rovi\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The manual page and the Debian changelog are installed compressed, as
# Debian has them: gzip -9n, which leaves out the name and the time stamp so
# that the same text always gives the same bytes.
find_program(ROVI_GZIP gzip REQUIRED)
set(rovi_gz_dir ${PROJECT_BINARY_DIR}/compressed)
set(rovi_gz_files)
function(rovi_gzip source name)
  add_custom_command(OUTPUT ${rovi_gz_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${rovi_gz_dir}/${name}
    COMMAND ${ROVI_GZIP} -9nf ${rovi_gz_dir}/${name}
    DEPENDS ${source}
    VERBATIM)
  set(rovi_gz_files ${rovi_gz_files} ${rovi_gz_dir}/${name}.gz PARENT_SCOPE)
endfunction()
rovi_gzip(${PROJECT_SOURCE_DIR}/man/rovi.1 rovi.1)
rovi_gzip(${PROJECT_SOURCE_DIR}/man/ja/man1/rovi.1 rovi.ja.1)
rovi_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian changelog.Debian)
add_custom_target(rovi_compressed ALL DEPENDS ${rovi_gz_files})

# The manual page, and in Japanese where man looks in a Japanese locale.
install(FILES ${rovi_gz_dir}/rovi.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${rovi_gz_dir}/rovi.ja.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1 RENAME rovi.1.gz)

# Completion where bash-completion and zsh look for it.  zsh's own fpath
# holds share/zsh/site-functions under the prefix it was built for
# (/usr/local), and Debian's zsh share/zsh/vendor-completions under /usr,
# which is where the package puts it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(rovi_zsh_completions ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(rovi_zsh_completions ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
install(FILES completion/rovi.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rovi)
install(FILES completion/_rovi DESTINATION ${rovi_zsh_completions})

# The system table, and Japan's holidays beside it once they have a file of
# their own.  A file added under data/ touches the directory, which makes the
# next build configure again and so pick it up.
install(FILES data/rovitab DESTINATION ${CMAKE_INSTALL_DATADIR}/rovi)
if(EXISTS ${PROJECT_SOURCE_DIR}/data/japan/rovitab)
  install(FILES data/japan/rovitab DESTINATION ${CMAKE_INSTALL_DATADIR}/rovi/japan)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data)

install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/rovitab DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# What only the Debian package holds: its changelog, and the lintian tags
# it carries on purpose.  A plain `cmake --install` leaves them out; the
# package installs this component too (CPACK_INSTALL_CMAKE_PROJECTS in
# package.cmake).
install(FILES ${rovi_gz_dir}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME rovi COMPONENT deb EXCLUDE_FROM_ALL)
