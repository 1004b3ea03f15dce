# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# require_program(<variable> <program> [HINT <text>]) finds <program> into
# <variable>, or stops with how to install it (and <text>, if given).
function(require_program variable program)
  cmake_parse_arguments(ARG "" "HINT" "" ${ARGN})
  find_program(${variable} ${program})
  if(NOT ${variable})
    message(FATAL_ERROR "The tests need ${program}: run scripts/install-deps${ARG_HINT}")
  endif()
endfunction()
