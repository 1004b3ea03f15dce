# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# fixed_zip(<zip tool> <zip file> <folder> <time> <entry>...) zips the
# entries, paths under <folder>, each with a fixed mode (a .exe executable)
# and the time <time> (seconds since 1970), added in name order without the
# zip tool's own fields of owner and time (-X), so that the zip is the same
# bytes whoever makes it, wherever and whenever. For the release zips'
# scripts (cmake -P).
function(fixed_zip zip zipFile folder time)
  set(entries ${ARGN})
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "\\.exe$")
      file(CHMOD ${folder}/${entry} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
      file(CHMOD ${folder}/${entry} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    execute_process(COMMAND touch --date=@${time} ${folder}/${entry} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # zip writes each time as the local time it reads it in.
  set(ENV{TZ} UTC0)
  execute_process(COMMAND ${zip} -X -D -q -9 ${zipFile} ${entries} WORKING_DIRECTORY ${folder}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
