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
#                    shows, named as GLUT loads it for its window, and the
#                    version information of the release.
#   CHECK=manifest   the manifest, found as Windows' loader finds it, from the
#                    PE headers through the resource directory, and read with
#                    xmllint into SCRATCH: well-formed XML that declares, each
#                    in its own namespace, UTF-8 as the ANSI code page,
#                    per-monitor DPI awareness (the current form and the older
#                    one), the supported Windows versions from 7 to 11, and
#                    no elevation.
# The release's time and version are debian/changelog's last entry.
# usage: cmake -DCHECK=headers|resources|manifest -DPROGRAM=... -DOBJDUMP=... -DWINDRES=...
#              -DXMLLINT=... -DSCRATCH=... -DDPKG_PARSECHANGELOG=... -DCHANGELOG=...
#              -P windows_program.cmake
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

# The little-endian number of <length> bytes at <offset> of the program.
function(read_number variable offset length)
  math(EXPR offset "${offset}")
  file(READ ${PROGRAM} bytes OFFSET ${offset} LIMIT ${length} HEX)
  string(REGEX MATCHALL ".." digits "${bytes}")
  list(REVERSE digits)
  list(JOIN digits "" number)
  math(EXPR number "0x${number}")
  set(${variable} ${number} PARENT_SCOPE)
endfunction()

# The offset in the file of the image's relative virtual address <rva>, by
# the section that holds it; -1 if none does.
function(file_offset variable rva)
  read_number(peOffset 60 4)
  math(EXPR coff "${peOffset} + 4")
  read_number(sections "${coff} + 2" 2)
  read_number(optionalSize "${coff} + 16" 2)
  math(EXPR section "${coff} + 20 + ${optionalSize}")
  set(offset -1)
  foreach(i RANGE 1 ${sections})
    read_number(virtualSize "${section} + 8" 4)
    read_number(address "${section} + 12" 4)
    read_number(rawSize "${section} + 16" 4)
    read_number(raw "${section} + 20" 4)
    if(rawSize GREATER virtualSize)
      set(virtualSize ${rawSize})
    endif()
    math(EXPR end "${address} + ${virtualSize}")
    if(rva GREATER_EQUAL address AND rva LESS end)
      math(EXPR offset "${rva} - ${address} + ${raw}")
      break()
    endif()
    math(EXPR section "${section} + 40")
  endforeach()
  set(${variable} ${offset} PARENT_SCOPE)
endfunction()

# The entries of the resource directory at <directory> (a file offset) with
# a numeric id, as "id:target", the target an offset from the resource
# section's start <base>: of a directory, with 0x80000000 set, or of a data
# entry.
function(resource_entries variable base directory)
  read_number(named "${directory} + 12" 2)
  read_number(numbered "${directory} + 14" 2)
  set(entries)
  if(numbered GREATER 0)
    math(EXPR first "${named}")
    math(EXPR last "${named} + ${numbered} - 1")
    foreach(i RANGE ${first} ${last})
      math(EXPR entry "${directory} + 16 + ${i} * 8")
      read_number(id ${entry} 4)
      read_number(target "${entry} + 4" 4)
      list(APPEND entries "${id}:${target}")
    endforeach()
  endif()
  set(${variable} ${entries} PARENT_SCOPE)
endfunction()

# The target of entry <id> of a resource directory's <entries>, or "".
function(resource_target variable entries id)
  set(found "")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^${id}:([0-9]+)$")
      set(found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${variable} "${found}" PARENT_SCOPE)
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
  read_number(peOffset 60 4)
  math(EXPR stampOffset "${peOffset} + 4 + 4")
  read_number(stamp ${stampOffset} 4)
  math(EXPR symbolsOffset "${peOffset} + 4 + 12")
  read_number(symbols ${symbolsOffset} 4)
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
  # GLUT on Windows gives its window class the icon named GLUT_ICON.
  if(NOT resources MATCHES "\n\"GLUT_ICON\" 14 /\\* RT_GROUP_ICON \\*/")
    string(APPEND failures "\n  no icon group named GLUT_ICON")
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
elseif(CHECK STREQUAL "manifest")
  # The resource directory is the third of the optional header's data
  # directories, which begin 112 bytes into a PE32+ header; its tree goes
  # from type (RT_MANIFEST, 24) to id (1, the one Windows reads as it starts
  # a program) to language, whose entry gives the data's place and size.
  read_number(peOffset 60 4)
  math(EXPR optional "${peOffset} + 24")
  read_number(magic ${optional} 2)
  if(NOT magic EQUAL 0x20b)
    message(FATAL_ERROR "${PROGRAM}: not a PE32+ image (optional header magic ${magic})")
  endif()
  read_number(resourceRva "${optional} + 112 + 2 * 8" 4)
  file_offset(base ${resourceRva})
  set(rtManifest 24)
  set(createProcessManifestId 1)
  set(languages 0 1033) # neutral, and US English (0x409), as windres writes it
  set(subdirectory 0x80000000)
  set(manifest "")
  resource_entries(types ${base} ${base})
  resource_target(typeTarget "${types}" ${rtManifest})
  if(typeTarget STREQUAL "" OR NOT typeTarget GREATER_EQUAL subdirectory)
    string(APPEND failures "\n  no resources of type RT_MANIFEST (24)")
  else()
    math(EXPR idDirectory "${base} + (${typeTarget} & 0x7fffffff)")
    resource_entries(ids ${base} ${idDirectory})
    resource_target(idTarget "${ids}" ${createProcessManifestId})
    if(idTarget STREQUAL "" OR NOT idTarget GREATER_EQUAL subdirectory)
      string(APPEND failures "\n  no RT_MANIFEST of id 1 among [${ids}]")
    else()
      math(EXPR languageDirectory "${base} + (${idTarget} & 0x7fffffff)")
      resource_entries(entries ${base} ${languageDirectory})
      list(LENGTH entries count)
      string(REGEX REPLACE ":[0-9]+$" "" language "${entries}")
      if(NOT count EQUAL 1 OR NOT language IN_LIST languages)
        string(APPEND failures "\n  the manifest in languages [${entries}], not once in one of"
                               " [${languages}]")
      else()
        string(REGEX REPLACE "^[0-9]+:" "" dataEntry "${entries}")
        read_number(dataRva "${base} + ${dataEntry}" 4)
        read_number(dataSize "${base} + ${dataEntry} + 4" 4)
        file_offset(dataOffset ${dataRva})
        file(READ ${PROGRAM} manifest OFFSET ${dataOffset} LIMIT ${dataSize})
      endif()
    endif()
  endif()

  if(manifest)
    file(MAKE_DIRECTORY ${SCRATCH})
    set(xml ${SCRATCH}/manifest.xml)
    file(WRITE ${xml} "${manifest}")
    execute_process(COMMAND ${XMLLINT} --noout ${xml} RESULT_VARIABLE malformed
                    ERROR_VARIABLE complaint)
    if(malformed)
      string(APPEND failures "\n  a manifest that is not well-formed XML:\n${complaint}")
    else()
      set(asmV1 urn:schemas-microsoft-com:asm.v1)
      set(asmV3 urn:schemas-microsoft-com:asm.v3)
      set(compatibility urn:schemas-microsoft-com:compatibility.v1)
      set(settings2005 http://schemas.microsoft.com/SMI/2005/WindowsSettings)
      set(settings2016 http://schemas.microsoft.com/SMI/2016/WindowsSettings)
      set(settings2019 http://schemas.microsoft.com/SMI/2019/WindowsSettings)
      set(windows asmV1:assembly/asmV3:application/asmV3:windowsSettings)
      set(supported asmV1:assembly/compatibility:compatibility/compatibility:application)
      set(privileges asmV1:assembly/asmV3:trustInfo/asmV3:security/asmV3:requestedPrivileges)
      # Each path, its steps "namespace:name" with the namespace's variable
      # above, and what it must give: an element's text, or an attribute's.
      # dpiAwareness is a list of forms, of which Windows takes the first it
      # knows; supportedOS's ids are those of Windows 10 and 11, 8.1, 8 and 7.
      set(wanted
          "asmV1:assembly/@manifestVersion=1.0"
          "${windows}/settings2019:activeCodePage=UTF-8"
          "${windows}/settings2016:dpiAwareness=PerMonitorV2, PerMonitor"
          "${windows}/settings2005:dpiAware=true/pm"
          "${supported}/compatibility:supportedOS[1]/@Id={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
          "${supported}/compatibility:supportedOS[2]/@Id={1f676c76-80e1-4239-95bb-83d0f6d0da78}"
          "${supported}/compatibility:supportedOS[3]/@Id={4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"
          "${supported}/compatibility:supportedOS[4]/@Id={35138b9a-5d96-4fbd-8e2d-a2440225f93a}"
          "${privileges}/asmV3:requestedExecutionLevel/@level=asInvoker"
          "${privileges}/asmV3:requestedExecutionLevel/@uiAccess=false")
      foreach(pair IN LISTS wanted)
        string(FIND "${pair}" "=" equals)
        string(SUBSTRING "${pair}" 0 ${equals} path)
        math(EXPR valueStart "${equals} + 1")
        string(SUBSTRING "${pair}" ${valueStart} -1 value)
        set(xpath "")
        string(REPLACE "/" ";" steps "${path}")
        foreach(step IN LISTS steps)
          if(step MATCHES "^([A-Za-z0-9]+):([A-Za-z]+)(.*)$")
            set(step "*[local-name()='${CMAKE_MATCH_2}' and namespace-uri()='${${CMAKE_MATCH_1}}']${CMAKE_MATCH_3}")
          endif()
          string(APPEND xpath "/${step}")
        endforeach()
        execute_process(COMMAND ${XMLLINT} --xpath "string(${xpath})" ${xml}
                        OUTPUT_VARIABLE got ERROR_QUIET)
        string(REGEX REPLACE "\n$" "" got "${got}") # xmllint ends it with a line feed
        if(NOT got STREQUAL value)
          string(APPEND failures "\n  ${path}: \"${got}\", not \"${value}\"")
        endif()
      endforeach()
    endif()
  endif()
else()
  message(FATAL_ERROR "CHECK is headers, resources or manifest, not \"${CHECK}\"")
endif()

if(failures)
  message(FATAL_ERROR "${PROGRAM}:${failures}\n${headers}${resources}${manifest}")
endif()
