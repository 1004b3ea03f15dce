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
#   CHECK=resources  its resources: one icon group (wrestool), named as GLUT
#                    loads it for its window, holding the icon at every size
#                    Windows shows (icotool); and the version information of
#                    the release (harness/exe_version.py, by python3-pefile).
#   CHECK=manifest   the manifest, found by wrestool as Windows' loader finds
#                    it, and read with xmlstarlet into SCRATCH: well-formed XML
#                    that declares, each in its own namespace, UTF-8 as the
#                    ANSI code page, per-monitor DPI awareness (the current
#                    form and the older one), the supported Windows versions
#                    from 7 to 11, and no elevation.
# The release's time and version are debian/changelog's last entry.
# usage: cmake -DCHECK=headers|resources|manifest -DPROGRAM=... -DOBJDUMP=... -DPYTHON=...
#              -DEXE_VERSION=... -DWRESTOOL=... -DICOTOOL=... -DXMLSTARLET=... -DSCRATCH=...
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

# The program's resources as wrestool lists them, one a line:
# --type=<type> --name=<id, or a name in quotes> --language=<id> [...].
function(list_resources variable)
  execute_process(COMMAND ${WRESTOOL} --list ${PROGRAM} OUTPUT_VARIABLE listing
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${listing}" PARENT_SCOPE)
endfunction()

# Writes the program's resource of the type and name given to SCRATCH/FILE,
# with wrestool's options (such as --raw) after them.
function(extract_resource type name file)
  file(MAKE_DIRECTORY ${SCRATCH})
  file(REMOVE ${SCRATCH}/${file})
  execute_process(COMMAND ${WRESTOOL} --extract ${ARGN} --type=${type} --name=${name}
                          --output=${SCRATCH}/${file} ${PROGRAM}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

if(CHECK STREQUAL "headers")
  # objdump writes the header's time in the local time zone.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          ${OBJDUMP} --private-headers --section-headers --syms ${PROGRAM}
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
  if(NOT headers MATCHES "\nSYMBOL TABLE:\nno symbols\n")
    string(APPEND failures "\n  symbols")
  endif()
  changelog(Timestamp released)
  set(ENV{SOURCE_DATE_EPOCH} ${released}) # the time string(TIMESTAMP) writes
  string(TIMESTAMP releaseTime "%a %b %d %H:%M:%S %Y" UTC)
  # as ctime writes it, which pads the day of the month with a space
  string(REGEX REPLACE " 0([1-9]) " "  \\1 " releaseTime "${releaseTime}")
  if(NOT headers MATCHES "\nTime/Date[ \t]+([^\n]*)\n")
    message(FATAL_ERROR "objdump -p shows no Time/Date:\n${headers}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL releaseTime)
    string(APPEND failures "\n  header time ${CMAKE_MATCH_1}, not the release's, ${releaseTime}")
  endif()
elseif(CHECK STREQUAL "resources")
  # One icon group, named GLUT_ICON: GLUT on Windows gives its window class
  # the icon of that name.
  list_resources(listing)
  string(REGEX MATCHALL "--type=14 --name=[^ ]+" groups "${listing}")
  if(NOT groups STREQUAL "--type=14 --name='GLUT_ICON'")
    string(APPEND failures "\n  icon groups [${groups}], not one named GLUT_ICON")
  else()
    extract_resource(14 GLUT_ICON GLUT_ICON.ico)
    execute_process(COMMAND ${ICOTOOL} --list ${SCRATCH}/GLUT_ICON.ico OUTPUT_VARIABLE icons
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "--width=[0-9]+ --height=[0-9]+" sizes "${icons}")
    list(TRANSFORM sizes REPLACE "--width=([0-9]+) --height=([0-9]+)" "\\1x\\2")
    set(wantedSizes 16x16 24x24 32x32 48x48 64x64 128x128 256x256)
    if(NOT sizes STREQUAL wantedSizes)
      string(APPEND failures "\n  GLUT_ICON of sizes [${sizes}], not [${wantedSizes}]")
    endif()
  endif()

  set(description "Ten lit green cubes weave about a point that follows the mouse pointer")
  changelog(Version packageVersion)
  string(REGEX REPLACE "-[^-]*$" "" version "${packageVersion}")
  execute_process(COMMAND ${PYTHON} ${EXE_VERSION} ${PROGRAM}
                  OUTPUT_VARIABLE resources COMMAND_ERROR_IS_FATAL ANY)
  # Each field of the version information, "part field", and its value.
  set(wanted
      "fixed FileVersion=${version}.0"
      "fixed ProductVersion=${version}.0"
      "fixed FileType=1" # an application
      "strings FileVersion=${version}"
      "strings ProductVersion=${version}"
      "strings ProductName=cubeswarm"
      "strings OriginalFilename=cubeswarm.exe"
      "strings CompanyName=The cubeswarm developers"
      "strings LegalCopyright=Copyright (c) 2026 The cubeswarm developers"
      "strings FileDescription=${description}")
  foreach(pair IN LISTS wanted)
    string(REGEX MATCH "^([a-z]+) ([A-Za-z]+)=(.*)$" pair "${pair}")
    set(value "${CMAKE_MATCH_3}")
    string(JSON got ERROR_VARIABLE missing GET "${resources}" ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    if(missing)
      string(APPEND failures "\n  no ${CMAKE_MATCH_2} in the version information's ${CMAKE_MATCH_1} part")
    elseif(NOT got STREQUAL value)
      string(APPEND failures "\n  the version information's ${CMAKE_MATCH_2} (${CMAKE_MATCH_1}): \"${got}\", not \"${value}\"")
    endif()
  endforeach()
elseif(CHECK STREQUAL "manifest")
  # Windows reads, as it starts a program, the manifest of type RT_MANIFEST
  # (24) and id 1, in one language: neutral, or US English (1033), as windres
  # writes it.
  list_resources(listing)
  string(REGEX MATCHALL "--type=24 --name=[^ ]+ --language=[0-9]+" manifests "${listing}")
  set(manifest "")
  if(NOT manifests MATCHES "^--type=24 --name=1 --language=(0|1033)$")
    string(APPEND failures "\n  manifests [${manifests}], not one of id 1, neutral or in US English")
  else()
    extract_resource(24 1 manifest.xml --raw)
    set(xml ${SCRATCH}/manifest.xml)
    file(READ ${xml} manifest)
  endif()

  if(manifest)
    execute_process(COMMAND ${XMLSTARLET} val --well-formed --err ${xml} RESULT_VARIABLE malformed
                    OUTPUT_QUIET ERROR_VARIABLE complaint)
    if(malformed)
      string(APPEND failures "\n  a manifest that is not well-formed XML:\n${complaint}")
    else()
      set(asmV1 urn:schemas-microsoft-com:asm.v1)
      set(asmV3 urn:schemas-microsoft-com:asm.v3)
      set(compatibility urn:schemas-microsoft-com:compatibility.v1)
      set(settings2005 http://schemas.microsoft.com/SMI/2005/WindowsSettings)
      set(settings2016 http://schemas.microsoft.com/SMI/2016/WindowsSettings)
      set(settings2019 http://schemas.microsoft.com/SMI/2019/WindowsSettings)
      set(namespaces)
      foreach(prefix asmV1 asmV3 compatibility settings2005 settings2016 settings2019)
        list(APPEND namespaces -N ${prefix}=${${prefix}})
      endforeach()
      set(windows asmV1:assembly/asmV3:application/asmV3:windowsSettings)
      set(supported asmV1:assembly/compatibility:compatibility/compatibility:application)
      set(privileges asmV1:assembly/asmV3:trustInfo/asmV3:security/asmV3:requestedPrivileges)
      # Each path, its steps "prefix:name" with a prefix above, and what it
      # must give: an element's text, or an attribute's.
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
        execute_process(COMMAND ${XMLSTARLET} select ${namespaces} --template --value-of /${path}
                                ${xml}
                        OUTPUT_VARIABLE got ERROR_QUIET)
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
