# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# changelog_field(<variable> <field>) sets <variable> to <field> (Version,
# Timestamp, ...) of debian/changelog's last entry, read with
# ${DPKG_PARSECHANGELOG}, and has the build configure again when the
# changelog changes.
function(changelog_field variable field)
  set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${changelog} -S ${field}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()
