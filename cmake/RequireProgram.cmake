# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# require_program(<variable> <program> [FOR <part>] [HINT <text>]) finds
# <program> into <variable>, or stops saying that <part> ("the tests" unless
# given) needs it and how to install it (and <text>, if given).
function(require_program variable program)
  cmake_parse_arguments(ARG "" "FOR;HINT" "" ${ARGN})
  if(NOT ARG_FOR)
    set(ARG_FOR "the tests")
  endif()
  find_program(${variable} ${program})
  if(NOT ${variable})
    message(FATAL_ERROR "${program} is needed by ${ARG_FOR}: run scripts/install-deps${ARG_HINT}")
  endif()
endfunction()
