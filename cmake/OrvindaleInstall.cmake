# What `cmake --install build --prefix PREFIX` puts in place. Every part is
# found relative to the programs, so any prefix works:
#   bin/                             orvindale-batch, orvindale-workbench
#   lib/orvindale/                   the host library (the programs' RUNPATH), its
#                                    page reader, opened from beside it, and the
#                                    plug-in's web-request library
#   lib/orvindale/plugins/           the plug-in (host::pluginFolder looks here)
#   share/orvindale/AppData/         files for the user's data folder: the user
#                                    guide the workbench puts in place for Help
#   share/applications/, share/metainfo/, share/icons/hicolor/scalable/apps/
#                                    the workbench's desktop entry, AppStream
#                                    file and icon (packaging/)
#   share/man/man1/                  manual pages, written from --help
#   share/doc/orvindale/             copyright, changelog, the README and the
#                                    user guide
set(ORVINDALE_INSTALL_LIBDIR lib/orvindale)
set(ORVINDALE_INSTALL_PLUGINDIR ${ORVINDALE_INSTALL_LIBDIR}/plugins)
set(ORVINDALE_INSTALL_DATADIR share/orvindale)
set(ORVINDALE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ORVINDALE_APP_ID org.orvindale.Workbench)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ORVINDALE_GZIP gzip REQUIRED)

# The date of this release in the AppStream file and the changelog;
# SOURCE_DATE_EPOCH fixes it for reproducible builds.
string(TIMESTAMP ORVINDALE_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ORVINDALE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# ---- Programs, host library, plug-in, shipped files ------------------------
set_target_properties(orvindale-batch orvindale-workbench PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${ORVINDALE_INSTALL_LIBDIR}")
set_target_properties(OrvindalePlugin PROPERTIES INSTALL_RPATH "$ORIGIN/..")
set_target_properties(OrvindaleHostLibrary OrvindaleWebRequests PROPERTIES INSTALL_RPATH "")
set_target_properties(OrvindaleHostPageReader PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS orvindale-batch orvindale-workbench RUNTIME DESTINATION bin)
install(TARGETS OrvindaleHostLibrary OrvindaleHostPageReader OrvindaleWebRequests
        LIBRARY DESTINATION ${ORVINDALE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(TARGETS OrvindalePlugin LIBRARY DESTINATION ${ORVINDALE_INSTALL_PLUGINDIR})
install(DIRECTORY ${ORVINDALE_PLUGIN_OUTPUT_DIRECTORY}/AppData/ DESTINATION ${ORVINDALE_INSTALL_DATADIR}/AppData)

# ---- Desktop entry, AppStream file, icon -----------------------------------
configure_file(${ORVINDALE_PACKAGING_DIR}/${ORVINDALE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${ORVINDALE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ORVINDALE_PACKAGING_DIR}/${ORVINDALE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ORVINDALE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${ORVINDALE_PACKAGING_DIR}/${ORVINDALE_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)

# ---- Manual pages: printed from each program's --help at build time --------
set(ORVINDALE_MAN_SUMMARY_orvindale-batch "run the Orvindale PDF tools on files without a window")
set(ORVINDALE_MAN_SUMMARY_orvindale-workbench "open PDF documents in a window with the Orvindale PDF tools")
set(ORVINDALE_MAN_PAGES "")
foreach(program IN ITEMS orvindale-batch orvindale-workbench)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${Python3_EXECUTABLE} ${ORVINDALE_PACKAGING_DIR}/manpage.py $<TARGET_FILE:${program}> ${program}
            ${PROJECT_VERSION} "${ORVINDALE_MAN_SUMMARY_${program}}" ${page}
    COMMAND ${ORVINDALE_GZIP} -9nf ${page}
    DEPENDS ${program} ${ORVINDALE_PACKAGING_DIR}/manpage.py
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  list(APPEND ORVINDALE_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(manual-pages ALL DEPENDS ${ORVINDALE_MAN_PAGES})
install(FILES ${ORVINDALE_MAN_PAGES} DESTINATION share/man/man1)

# ---- Copyright and changelog -------------------------------------------------
configure_file(${ORVINDALE_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${ORVINDALE_GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(orvindale-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${ORVINDALE_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION share/doc/orvindale)
# The README and the user guide, readable without starting a program.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/orvindale)
install(FILES "${ORVINDALE_USER_GUIDE}" DESTINATION share/doc/orvindale RENAME orvindale-user-guide.pdf)
