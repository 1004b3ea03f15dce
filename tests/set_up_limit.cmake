# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# The set-up limit and the slowing a configure works out from the
# CUBESWARM_SETUP_SECONDS in its environment, as each language is handed
# them: a scratch project that takes the harness's facts and limit as the
# project does (harness/Facts.cmake, harness/SetUpLimit.cmake), configured
# once per case with that variable, then read back: C++'s generated header,
# node's environment and the time-out CMake gives a test of 120 seconds. The
# limit is never shortened, and a value that is no number of seconds stops
# the configure, naming it.
# usage: cmake -DSOURCE=... -DSCRATCH=... -P set_up_limit.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
file(READ ${SOURCE}/harness/facts.json facts)
string(JSON usual GET "${facts}" setUpSeconds value)
math(EXPR thrice "${usual} * 3")
math(EXPR half "${usual} / 2")
math(EXPR threeHalves "${usual} * 3 / 2")

file(REMOVE_RECURSE ${SCRATCH})
file(WRITE ${SCRATCH}/project/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(set_up_limit NONE)
include(${SOURCE}/harness/Facts.cmake)
include(${SOURCE}/harness/SetUpLimit.cmake)
test_timeout(timeout 120)
file(WRITE \${CMAKE_BINARY_DIR}/handed.txt \"\${set_up_limit_environment};\${timeout}\")
")

# Each case: "given|limit|slowing|time-out", or "given|the configure's complaint".
set(cases
    "|${usual}|1.000000|120"
    "${thrice}|${thrice}|3.000000|360"
    "${threeHalves}|${threeHalves}|1.500000|180"
    "${half}|${usual}|1.000000|120"
    "${usual}s|CUBESWARM_SETUP_SECONDS is not a number of seconds: ${usual}s"
    "0|CUBESWARM_SETUP_SECONDS is not a number of seconds: 0")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 given)
  set(build ${SCRATCH}/build-${index})
  math(EXPR index "${index} + 1")
  if(given STREQUAL "")
    set(environment --unset=CUBESWARM_SETUP_SECONDS)
  else()
    set(environment CUBESWARM_SETUP_SECONDS=${given})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                          ${CMAKE_COMMAND} -S ${SCRATCH}/project -B ${build}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  list(LENGTH case fields)
  if(fields EQUAL 2)
    list(GET case 1 complaint)
    string(REGEX REPLACE "[ \n]+" " " output "${output}")
    if(status EQUAL 0)
      string(APPEND failures "\n  given \"${given}\": the configure went on")
    elseif(NOT output MATCHES "${complaint}")
      string(APPEND failures "\n  given \"${given}\": not \"${complaint}\" but:\n${output}")
    endif()
    continue()
  endif()
  list(GET case 1 limit)
  list(GET case 2 slowing)
  list(GET case 3 timeout)
  if(NOT status EQUAL 0)
    string(APPEND failures "\n  given \"${given}\": the configure failed:\n${output}")
    continue()
  endif()
  file(READ ${build}/facts/set_up_limit.h header)
  file(READ ${build}/handed.txt handed)
  set(wanted "CUBESWARM_SETUP_LIMIT=${limit};CUBESWARM_SLOWING=${slowing};${timeout}")
  if(NOT handed STREQUAL wanted)
    string(APPEND failures "\n  given \"${given}\": node's environment and the time-out [${handed}], "
                           "not [${wanted}]")
  endif()
  foreach(line "constexpr int setUpLimitSeconds = ${limit};" "constexpr double slowing = ${slowing};")
    string(FIND "${header}" "${line}" at)
    if(at EQUAL -1)
      string(APPEND failures "\n  given \"${given}\": no \"${line}\" in the C++ header:\n${header}")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "The set-up limit:${failures}")
endif()
