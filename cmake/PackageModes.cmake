# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Run by CPack once it has made the package. CPack's DEB generator gives the
# three members of the .deb's ar archive (debian-binary, control.tar.gz,
# data.tar.gz) the modes that the umask left on its temporary files, so a
# group-writable umask such as 002 would make a different package. This writes
# the mode dpkg-deb gives them, 100644, into each member's header: 60 bytes of
# fixed fields, the mode 8 bytes at 40, the member's size 10 bytes at 48.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${package}" packageSize)
  set(offset 8) # past "!<arch>\n"
  while(offset LESS packageSize)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 memberSize)
    string(STRIP "${memberSize}" memberSize)
    math(EXPR modeOffset "${offset} + 40")
    execute_process(COMMAND printf "%-8s" 100644
                    COMMAND dd "of=${package}" bs=1 seek=${modeOffset} conv=notrunc status=none
                    COMMAND_ERROR_IS_FATAL ANY)
    # Members start at even offsets.
    math(EXPR offset "${offset} + 60 + ${memberSize} + ${memberSize} % 2")
  endwhile()
endforeach()
