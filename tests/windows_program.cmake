# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Reads the Windows program that goes into the zip.
#   CHECK=headers    its PE headers (objdump -p): a Windows GUI program, so
#                    that no console opens beside its window; with DEP
#                    (NX_COMPAT) and high-entropy ASLR (DYNAMIC_BASE,
#                    HIGH_ENTROPY_VA); importing only DLLs that are part of
#                    every Windows, so that it runs without an installer;
#                    stripped, with neither symbols nor debugging information;
#                    and with the release's time, not the build's, in its header.
#   CHECK=resources  its resources (windres): the icon at every size Windows
#                    shows, and the version information of the release.
# The release's time and version are debian/changelog's last entry.
# usage: cmake -DCHECK=headers|resources -DPROGRAM=... -DOBJDUMP=... -DWINDRES=...
#              -DDPKG_PARSECHANGELOG=... -DCHANGELOG=... -P windows_program.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

# Windows' own DLLs, in System32 of every Windows since XP x64:
set(systemDlls
    KERNEL32.dll # processes, memory, files: every program's base
    USER32.dll   # windows, messages, the keyboard and the mouse, message boxes
    GDI32.dll    # device contexts and pixel formats, which OpenGL draws into
    ADVAPI32.dll # the registry, where freeglut reads the joystick's settings
    OPENGL32.dll # Windows' OpenGL, which hands over to the graphics driver's
    GLU32.dll    # the GLU library beside it
    WINMM.dll    # multimedia timers and the joystick, freeglut's
    msvcrt.dll)  # the C library Windows itself uses, unlike the Visual C++ ones
                 # (msvcr*.dll, vcruntime*.dll), which need an installer
# The PE format: the values of the optional header's Subsystem and DllCharacteristics.
set(guiSubsystem 2)
set(highEntropyVa 0x20)
set(dynamicBase 0x40)
set(nxCompat 0x100)

function(changelog field variable)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${CHANGELOG} -S ${field}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# The 32-bit little-endian number at <offset> of the program.
function(read_word variable offset)
  file(READ ${PROGRAM} bytes OFFSET ${offset} LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" word "${bytes}")
  math(EXPR word "${word}")
  set(${variable} ${word} PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "headers")
  execute_process(COMMAND ${OBJDUMP} --private-headers --section-headers ${PROGRAM}
                  OUTPUT_VARIABLE headers
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT headers MATCHES "\nSubsystem[ \t]+([0-9a-f]+)")
    message(FATAL_ERROR "objdump -p shows no Subsystem:\n${headers}")
  endif()
  math(EXPR subsystem "0x${CMAKE_MATCH_1}")
  if(NOT subsystem EQUAL guiSubsystem)
    string(APPEND failures "\n  Subsystem ${subsystem}, not ${guiSubsystem} (Windows GUI)")
  endif()

  if(NOT headers MATCHES "\nDllCharacteristics[ \t]+([0-9a-f]+)")
    message(FATAL_ERROR "objdump -p shows no DllCharacteristics:\n${headers}")
  endif()
  set(characteristics 0x${CMAKE_MATCH_1})
  foreach(flag highEntropyVa dynamicBase nxCompat)
    math(EXPR set "${characteristics} & ${${flag}}")
    if(set EQUAL 0)
      string(APPEND failures "\n  DllCharacteristics ${characteristics} lacks ${flag} (${${flag}})")
    endif()
  endforeach()

  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  string(REPLACE "DLL Name: " "" imports "${imports}")
  string(TOUPPER "${systemDlls}" allowed)
  foreach(dll IN LISTS imports)
    string(TOUPPER "${dll}" name)
    if(NOT name IN_LIST allowed)
      string(APPEND failures "\n  imports ${dll}, which is no part of Windows")
    endif()
  endforeach()
  # Every program imports KERNEL32.dll: without it, the imports were not read.
  string(TOUPPER "${imports}" importedNames)
  if(NOT "KERNEL32.DLL" IN_LIST importedNames)
    string(APPEND failures "\n  no KERNEL32.dll among the imports read: [${imports}]")
  endif()

  if(headers MATCHES "\\.debug")
    string(APPEND failures "\n  sections of debugging information")
  endif()
  # The COFF header follows the "PE\0\0" signature at the offset stored at
  # 0x3c: its time stamp is at 4 bytes in, its count of symbols at 12.
  read_word(peOffset 60)
  math(EXPR stampOffset "${peOffset} + 4 + 4")
  read_word(stamp ${stampOffset})
  math(EXPR symbolsOffset "${peOffset} + 4 + 12")
  read_word(symbols ${symbolsOffset})
  if(NOT symbols EQUAL 0)
    string(APPEND failures "\n  ${symbols} symbols")
  endif()
  changelog(Timestamp released)
  if(NOT stamp EQUAL released)
    string(APPEND failures "\n  header time ${stamp}, not the release's, ${released}")
  endif()
elseif(CHECK STREQUAL "resources")
  execute_process(COMMAND ${WINDRES} --input=${PROGRAM} --output-format=rc
                  OUTPUT_VARIABLE resources COMMAND_ERROR_IS_FATAL ANY)
  # One icon group, each of its entries with width and height as two octal
  # escapes ("\020\020" for 16 by 16; 256 is written as 0).
  string(REGEX MATCHALL "RT_GROUP_ICON" groups "${resources}")
  list(LENGTH groups groupCount)
  string(REGEX MATCHALL "\"\\\\[0-7][0-7][0-7]\\\\[0-7][0-7][0-7]\\\\000\\\\000\", 1, 32,"
                        entries "${resources}")
  set(sizes)
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^\"\\\\([0-7])([0-7])([0-7])\\\\([0-7])([0-7])([0-7])" _ "${entry}")
    math(EXPR width "${CMAKE_MATCH_1} * 64 + ${CMAKE_MATCH_2} * 8 + ${CMAKE_MATCH_3}")
    math(EXPR height "${CMAKE_MATCH_4} * 64 + ${CMAKE_MATCH_5} * 8 + ${CMAKE_MATCH_6}")
    if(width EQUAL 0)
      set(width 256)
    endif()
    if(height EQUAL 0)
      set(height 256)
    endif()
    list(APPEND sizes ${width}x${height})
  endforeach()
  set(wantedSizes 16x16 24x24 32x32 48x48 64x64 128x128 256x256)
  if(NOT groupCount EQUAL 1 OR NOT sizes STREQUAL wantedSizes)
    string(APPEND failures
           "\n  ${groupCount} icon groups of sizes [${sizes}], not one of [${wantedSizes}]")
  endif()

  set(description "Ten lit green cubes weave about a point that follows the mouse pointer")
  changelog(Version packageVersion)
  string(REGEX REPLACE "-[^-]*$" "" version "${packageVersion}")
  string(REPLACE "." ", " numbers "${version}")
  set(wanted
      " FILEVERSION ${numbers}, 0\n"
      " PRODUCTVERSION ${numbers}, 0\n"
      " FILETYPE 0x1\n" # an application
      "VALUE \"FileVersion\", \"${version}\"\n"
      "VALUE \"ProductVersion\", \"${version}\"\n"
      "VALUE \"ProductName\", \"cubeswarm\"\n"
      "VALUE \"OriginalFilename\", \"cubeswarm.exe\"\n"
      "VALUE \"LegalCopyright\", \"Copyright (c) 2026 The cubeswarm developers\"\n"
      "VALUE \"FileDescription\", \"${description}\"\n")
  foreach(line IN LISTS wanted)
    string(FIND "${resources}" "${line}" at)
    if(at EQUAL -1)
      string(STRIP "${line}" line)
      string(APPEND failures "\n  no ${line} in the version information")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "CHECK is headers or resources, not \"${CHECK}\"")
endif()

if(failures)
  message(FATAL_ERROR "${PROGRAM}:${failures}\n${headers}${resources}")
endif()
