# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Installation into the usual GNU directories: what a distribution ships. The
# Debian package is made from it by the recipe in debian/ (make package).
include(GNUInstallDirs)

set(CUBESWARM_DEVELOPER "The cubeswarm developers")

# The developer, in the metadata, in the form of the release's AppStream,
# which the package's build has (it build-depends on appstream): from 1.0 on,
# <developer> with a reverse-domain id (that of the application id) and a
# <name>, since 1.0 deprecates <developer_name>; before 1.0,
# <developer_name>, the only form it knows. Without appstreamcli, the current
# form, and configure says so: that file is what AppStream 1.0 and later read
# without a note, and earlier ones note as an unknown tag.
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} --version OUTPUT_VARIABLE appstreamVersion
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" appstreamVersion "${appstreamVersion}")
  set(formReason "the form of ${APPSTREAMCLI}, AppStream ${appstreamVersion}")
else()
  set(appstreamVersion 1.0)
  string(CONCAT formReason "no appstreamcli found, so that of AppStream 1.0 and later, which "
         "AppStream before 1.0 (Debian 12's) notes as an unknown tag; install appstream "
         "for the form of the AppStream here")
endif()
if(appstreamVersion VERSION_LESS 1.0)
  set(CUBESWARM_METAINFO_DEVELOPER "<developer_name>${CUBESWARM_DEVELOPER}</developer_name>")
  set(form "<developer_name>")
else()
  string(REGEX REPLACE "\\.[^.]*$" "" developerId ${CUBESWARM_APP_ID})
  string(JOIN "\n" CUBESWARM_METAINFO_DEVELOPER "<developer id=\"${developerId}\">"
         "    <name>${CUBESWARM_DEVELOPER}</name>" "  </developer>")
  set(form "<developer id=\"${developerId}\">")
endif()
message(STATUS "The metainfo names its developer as ${form}: ${formReason}")

# The data files that name the id, the version or the maintainer's address.
configure_file(data/cubeswarm.desktop.in data/${CUBESWARM_APP_ID}.desktop @ONLY)
configure_file(data/cubeswarm.metainfo.xml.in data/${CUBESWARM_APP_ID}.metainfo.xml @ONLY)
configure_file(data/cubeswarm.6.in data/cubeswarm.6 @ONLY)

install(TARGETS cubeswarm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/data/${CUBESWARM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${CUBESWARM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/cubeswarm.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${CUBESWARM_APP_ID}.svg)
install(FILES ${PROJECT_BINARY_DIR}/data/cubeswarm.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# make dist: the committed tree but debian/, as cubeswarm-<version>.tar.gz in the
# build folder. It is the upstream release: the Debian source package's own
# debian/ comes in its debian.tar, and Debian asks that the upstream tarball
# carry none (lintian's no-debian-changes).
set(CUBESWARM_DIST_NAME cubeswarm-${PROJECT_VERSION})
add_custom_target(dist
  COMMAND git -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz --prefix=${CUBESWARM_DIST_NAME}/
          --output=${PROJECT_BINARY_DIR}/${CUBESWARM_DIST_NAME}.tar.gz HEAD -- . :!debian
  COMMENT "Making ${CUBESWARM_DIST_NAME}.tar.gz from the last commit"
  VERBATIM)
