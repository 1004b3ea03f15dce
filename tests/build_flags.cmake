# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# The build keeps the builder's flags and hardens only where they and the
# compiler leave it unhardened. Each case configures the project afresh in a
# scratch folder with the builder's CXXFLAGS and LDFLAGS, then reads the
# program's compile command (compile_commands.json) and link line (link.txt):
# every flag the builder gave is there exactly once, and the flags of each
# hardening kind, the optimisation and the relocation flags are exactly the
# ones stated, in order.
# usage: cmake -DSOURCE=... -DSCRATCH=... -DCOMPILER=... -DGENERATOR=... -P build_flags.cmake
set(failures "")

# The program's flags whose pattern matches, one list entry each, in order.
function(matching variable pattern tokens)
  set(found "")
  foreach(token IN LISTS tokens)
    string(REGEX MATCHALL "${pattern}" matches "${token}")
    list(APPEND found ${matches})
  endforeach()
  set(${variable} "${found}" PARENT_SCOPE)
endfunction()

function(expect_once what flags tokens)
  separate_arguments(wanted UNIX_COMMAND "${flags}")
  foreach(flag IN LISTS wanted)
    set(count 0)
    foreach(token IN LISTS tokens)
      if(token STREQUAL flag)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(NOT count EQUAL 1)
      string(APPEND failures "\n  ${what}: the builder's ${flag} is there ${count} times")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(expect_kind what pattern wanted tokens)
  matching(found "${pattern}" "${tokens}")
  if(NOT found STREQUAL wanted)
    string(APPEND failures "\n  ${what}: [${found}], not [${wanted}]")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# flags_case(<name> [CXXFLAGS <flags>] [LDFLAGS <flags>] [ARGS <configure arguments>...]
#            FORTIFY <flags> STACK <flags> OPTIMISE <flags> RELOCATIONS <flags>)
function(flags_case name)
  cmake_parse_arguments(ARG "" "CXXFLAGS;LDFLAGS" "ARGS;FORTIFY;STACK;OPTIMISE;RELOCATIONS"
                        ${ARGN})
  set(build ${SCRATCH}/${name})
  file(REMOVE_RECURSE ${build})
  set(ENV{CXXFLAGS} "${ARG_CXXFLAGS}")
  set(ENV{LDFLAGS} "${ARG_LDFLAGS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                          ${ARG_ARGS}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(failures "${failures}\n${name}: configure failed:\n${output}" PARENT_SCOPE)
    return()
  endif()
  file(READ ${build}/compile_commands.json commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  set(compile "")
  foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(file MATCHES "/src/app/main\\.cpp$")
      string(JSON compile GET "${commands}" ${i} command)
    endif()
  endforeach()
  file(READ ${build}/CMakeFiles/cubeswarm.dir/link.txt link)
  separate_arguments(compile UNIX_COMMAND "${compile}")
  separate_arguments(link UNIX_COMMAND "${link}")

  set(before "${failures}")
  set(failures "")
  expect_once(compile "${ARG_CXXFLAGS}" "${compile}")
  expect_once(link "${ARG_LDFLAGS}" "${link}")
  expect_kind(fortification "^-[DU]_FORTIFY_SOURCE(=.*)?$" "${ARG_FORTIFY}" "${compile}")
  expect_kind("stack protector" "^-f(no-)?stack-protector.*$" "${ARG_STACK}" "${compile}")
  expect_kind(optimisation "^-O.*$" "${ARG_OPTIMISE}" "${compile}")
  expect_kind(relocations "-z,(no)?relro|-z,(now|lazy)" "${ARG_RELOCATIONS}" "${link}")
  if(failures)
    set(before "${before}\n${name} (CXXFLAGS=\"${ARG_CXXFLAGS}\" LDFLAGS=\"${ARG_LDFLAGS}\" ${ARG_ARGS}):${failures}")
  endif()
  set(failures "${before}" PARENT_SCOPE)
endfunction()

unset(ENV{CPPFLAGS})
unset(ENV{CXX})

# Debian's gcc predefines neither _FORTIFY_SOURCE nor a stack protector; this
# compiler predefines both, as Ubuntu's does.
set(hardenedCompiler ${SCRATCH}/hardened-c++)
file(MAKE_DIRECTORY ${SCRATCH})
file(WRITE ${SCRATCH}/hardened-c++.in
     "#!/bin/sh\nexec '${COMPILER}' -D_FORTIFY_SOURCE=3 -fstack-protector-strong \"$@\"\n")
file(COPY_FILE ${SCRATCH}/hardened-c++.in ${hardenedCompiler})
file(CHMOD ${hardenedCompiler} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(relroNow "-z,relro;-z,now")
set(distribution "-g -O2 -ffile-prefix-map=${SOURCE}=. -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security -fcf-protection -Wdate-time -D_FORTIFY_SOURCE=3")

flags_case(none
           FORTIFY -D_FORTIFY_SOURCE=2 STACK -fstack-protector-strong OPTIMISE -O2
           RELOCATIONS ${relroNow})
flags_case(fortify-3 CXXFLAGS "-O2 -D_FORTIFY_SOURCE=3"
           FORTIFY -D_FORTIFY_SOURCE=3 STACK -fstack-protector-strong OPTIMISE -O2
           RELOCATIONS ${relroNow})
flags_case(distribution CXXFLAGS "${distribution}" LDFLAGS "-Wl,-z,relro -Wl,-z,now"
           FORTIFY -D_FORTIFY_SOURCE=3 STACK -fstack-protector-strong OPTIMISE -O2
           RELOCATIONS ${relroNow})
flags_case(turned-off CXXFLAGS "-O2 -fno-stack-protector -U_FORTIFY_SOURCE"
           LDFLAGS "-Wl,-z,norelro -Wl,-z,lazy"
           FORTIFY -U_FORTIFY_SOURCE STACK -fno-stack-protector OPTIMISE -O2
           RELOCATIONS "-z,norelro;-z,lazy")
flags_case(unoptimised CXXFLAGS "-g"
           STACK -fstack-protector-strong RELOCATIONS ${relroNow})
flags_case(debug ARGS -DCMAKE_BUILD_TYPE=Debug
           STACK -fstack-protector-strong RELOCATIONS ${relroNow})
flags_case(hardened-compiler ARGS -DCMAKE_CXX_COMPILER=${hardenedCompiler}
           OPTIMISE -O2 RELOCATIONS ${relroNow})

if(failures)
  message(FATAL_ERROR "The program's flags:${failures}")
endif()
