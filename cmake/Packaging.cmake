# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Installation into the usual GNU directories, and a Debian package of it made
# by CPack (`cpack --preset dev`, or `make package`).
include(GNUInstallDirs)

set(SWARM_DEVELOPER "The cubeswarm developers")
set(SWARM_MAINTAINER "${SWARM_DEVELOPER} <${SWARM_MAINTAINER_ADDRESS}>")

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
  set(SWARM_METAINFO_DEVELOPER "<developer_name>${SWARM_DEVELOPER}</developer_name>")
  set(form "<developer_name>")
else()
  string(REGEX REPLACE "\\.[^.]*$" "" developerId ${SWARM_APP_ID})
  string(JOIN "\n" SWARM_METAINFO_DEVELOPER "<developer id=\"${developerId}\">"
         "    <name>${SWARM_DEVELOPER}</name>" "  </developer>")
  set(form "<developer id=\"${developerId}\">")
endif()
message(STATUS "The metainfo names its developer as ${form}: ${formReason}")

# The data files that name the id, the version or the maintainer.
configure_file(data/cubeswarm.desktop.in data/${SWARM_APP_ID}.desktop @ONLY)
configure_file(data/cubeswarm.metainfo.xml.in data/${SWARM_APP_ID}.metainfo.xml @ONLY)
configure_file(data/cubeswarm.6.in data/cubeswarm.6 @ONLY)
configure_file(data/changelog.in data/changelog @ONLY)

install(TARGETS cubeswarm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/data/${SWARM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${SWARM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/cubeswarm.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${SWARM_APP_ID}.svg)
install(FILES ${PROJECT_BINARY_DIR}/data/cubeswarm.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/copyright ${PROJECT_BINARY_DIR}/data/changelog
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cubeswarm)
set(CPACK_PACKAGE_VENDOR "${SWARM_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${SWARM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SWARM_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lit green cubes that swarm about the mouse pointer")
# Lines of the long description, each within the 80 columns of a Debian control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "cubeswarm opens one window in which ten small green cubes, lit by two lights"
       "against a plain blue background, weave about a point that follows the"
       "mouse pointer. The window stays blue until the pointer moves over it."
       "Each cube keeps a tilt drawn at random when it starts. Escape quits;"
       "there are no options of its own and no files to read or write."
       "It is drawn with the fixed-function OpenGL pipeline through GLUT.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps those in /usr/games, and cubeswarm installs into bin/.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debian wants the manual page and the changelog compressed; a plain
# `cmake --install` leaves them as they are.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CompressDocs.cmake)
# The package's own members get fixed modes, whatever the umask.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageModes.cmake)
# Read when CPack starts: every time stamp in the package is the last commit's.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)
set(CPACK_SWARM_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)

# make dist: the committed tree, as cubeswarm-<version>.tar.gz in the build folder.
set(SWARM_DIST_NAME cubeswarm-${PROJECT_VERSION})
add_custom_target(dist
  COMMAND git -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz --prefix=${SWARM_DIST_NAME}/
          --output=${PROJECT_BINARY_DIR}/${SWARM_DIST_NAME}.tar.gz HEAD
  COMMENT "Making ${SWARM_DIST_NAME}.tar.gz from the last commit"
  VERBATIM)
