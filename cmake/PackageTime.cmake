# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Read by CPack before it packs: unless the caller gives SOURCE_DATE_EPOCH (as
# distributions do), it is the time of the last commit, so that every build
# of one commit gives the same package. In a tree unpacked from `make dist`,
# git archive has already written that time below.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(archivedCommitTime "$Format:%ct$")
  if(archivedCommitTime MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${archivedCommitTime}")
  else()
    execute_process(COMMAND git -C "${CPACK_SWARM_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE commitTime OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE gitStatus ERROR_QUIET)
    if(NOT gitStatus EQUAL 0 OR NOT commitTime MATCHES "^[0-9]+$")
      message(FATAL_ERROR "No SOURCE_DATE_EPOCH, and no commit to take it from: "
                          "set SOURCE_DATE_EPOCH to the time the package's files should carry")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${commitTime}")
  endif()
endif()
