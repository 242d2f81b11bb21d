# What `cmake --install` puts where, the documents that the build makes for
# it, and the packages CPack makes of it: a .deb, or from the Windows build a
# .zip. Reads TEAMSHEET_PROGRAMS and TEAMSHEET_MAN_PAGES.
include(GNUInstallDirs)

set(TEAMSHEET_MAINTAINER "teamsheet maintainers <teamsheet@example.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
set(TEAMSHEET_DEBIAN_REVISION 1 CACHE STRING "Debian revision of the package's version")

set(made_documents "") # what the target `documents` makes
set(documents_dir ${PROJECT_BINARY_DIR}/documents)
file(GLOB example_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*)

# Makes OUTPUT (below documents_dir) a Windows text file of the sources,
# which are paths below the source folder; a manual page is rendered first.
function(windows_text output)
  set(sources "")
  foreach(source IN LISTS ARGN)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
  endforeach()
  list(JOIN sources "|" inputs)
  add_custom_command(
    OUTPUT ${documents_dir}/${output}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${TEAMSHEET_GROFF} "-DINPUTS=${inputs}"
            -DOUT=${documents_dir}/${output} -P ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake
    COMMENT "Writing ${output} for Windows" VERBATIM)
  set(made_documents ${made_documents} ${documents_dir}/${output} PARENT_SCOPE)
endfunction()

# Makes OUTPUT (below documents_dir) the gzip file of SOURCE.
function(gzip_file output source)
  add_custom_command(
    OUTPUT ${documents_dir}/${output}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${TEAMSHEET_GZIP} -DIN=${source}
            -DOUT=${documents_dir}/${output} -P ${PROJECT_SOURCE_DIR}/cmake/gzip-file.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/gzip-file.cmake
    COMMENT "Compressing ${output}" VERBATIM)
  set(made_documents ${made_documents} ${documents_dir}/${output} PARENT_SCOPE)
endfunction()

if(WIN32)
  # One folder to unpack into the league's folder: the programs beside the
  # text files, every one with CR LF so that Notepad shows it right. The
  # manual pages have a folder of their own, since a .txt beside the
  # programs would read as a roster.
  find_program(TEAMSHEET_GROFF groff REQUIRED)
  # README.txt is a guide of its own for players; the whole README, which
  # speaks of building and testing too, goes into manual/ for those who
  # want it.
  windows_text(README.txt packaging/windows-readme.txt)
  windows_text(manual/README.txt README.md)
  windows_text(NEWS.txt NEWS.md)
  windows_text(LICENSE.txt LICENSE)
  install(TARGETS ${TEAMSHEET_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${documents_dir}/README.txt ${documents_dir}/NEWS.txt
                ${documents_dir}/LICENSE.txt DESTINATION .)
  install(FILES ${documents_dir}/manual/README.txt DESTINATION manual)
  foreach(page IN LISTS TEAMSHEET_MAN_PAGES)
    get_filename_component(name ${page} NAME_WE)
    windows_text(manual/${name}.txt man/${name}.1)
    install(FILES ${documents_dir}/manual/${name}.txt DESTINATION manual)
  endforeach()
  foreach(example IN LISTS example_files)
    get_filename_component(name ${example} NAME)
    windows_text(examples/${name} examples/${name})
    install(FILES ${documents_dir}/examples/${name} DESTINATION examples)
  endforeach()
else()
  # The GNU directories, with the documents as Debian lays them out:
  # compressed manual pages, the licence as the machine-readable copyright
  # file, NEWS.md as the upstream changelog.
  find_program(TEAMSHEET_GZIP gzip REQUIRED)
  install(TARGETS ${TEAMSHEET_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(name IN LISTS TEAMSHEET_PROGRAMS)
    install(FILES ${TEAMSHEET_COMPLETION}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME ${name})
  endforeach()
  foreach(page IN LISTS TEAMSHEET_MAN_PAGES)
    get_filename_component(name ${page} NAME)
    gzip_file(man/${name}.gz ${page})
    install(FILES ${documents_dir}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()

  # The licence's paragraphs as the copyright format wants them: each line
  # indented by one blank, an empty line as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" license "${license}")
  string(REGEX REPLACE "\n$" "" license "${license}")
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " license_paragraphs " ${license}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${documents_dir}/copyright @ONLY)

  gzip_file(changelog.gz ${PROJECT_SOURCE_DIR}/NEWS.md)
  add_custom_command(
    OUTPUT ${documents_dir}/changelog.Debian
    COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS.md
            -DOUT=${documents_dir}/changelog.Debian -DPACKAGE=${PROJECT_NAME}
            -DVERSION=${PROJECT_VERSION} -DREVISION=${TEAMSHEET_DEBIAN_REVISION}
            "-DMAINTAINER=${TEAMSHEET_MAINTAINER}"
            -P ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
    COMMENT "Writing the Debian changelog from NEWS.md" VERBATIM)
  gzip_file(changelog.Debian.gz ${documents_dir}/changelog.Debian)

  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${documents_dir}/copyright
                ${documents_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  # What only the .deb holds, out of the way of a plain install.
  install(FILES ${documents_dir}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${PROJECT_NAME}
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()

add_custom_target(documents ALL DEPENDS ${made_documents})
add_custom_target(programs)
add_dependencies(programs ${TEAMSHEET_PROGRAMS} documents)

# Removes what the last `cmake --install` of this build put in place.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the files of install_manifest.txt" VERBATIM)

# Packages.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the teamsheet authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "team sheets for a football league run on text files")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${TEAMSHEET_DEBIAN_REVISION})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TEAMSHEET_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The summary comes first on its own; what follows is the long part.
  string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
         "A football league that is run on plain text files keeps one roster"
         "file for each club. teamsheet reads a club's roster, draws a tactic"
         "(and, on request, a formation), picks a starting eleven and a bench"
         "of five by the best-available rule and writes the team sheet, with"
         "the penalty taker and two conditional substitution orders."
         ""
         "teamsheet-roster rewrites a roster in its canonical column layout, to"
         "standard output or, with -o, to a file."
         ""
         "teamsheet-check reports what a run would make of a club's roster and"
         "sheet."
         ""
         "teamsheet-league makes and checks every club's sheet of a league at"
         "once and writes a page of the league to publish.")
  # One package of the programs and of what only the .deb holds.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL Unspecified debian)
  # Statically linked programs depend on no shared library.
  if(NOT TEAMSHEET_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()
include(CPack)
