# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# The AppStream metadata names its developer in the one form the installed
# AppStream reads without a note:
#   1.0 and later:   <developer id="DOMAIN"><name>The cubeswarm developers</name></developer>,
#                    DOMAIN being the application id without its last part;
#                    <developer_name> is deprecated there;
#   before 1.0:      <developer_name>The cubeswarm developers</developer_name>;
#                    <developer> is an unknown tag there.
# usage: cmake -DAPPSTREAMCLI=... -DAPP_ID=... -DMETAINFO=... -P metainfo_developer.cmake
execute_process(COMMAND ${APPSTREAMCLI} --version OUTPUT_VARIABLE version
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" version "${version}")
if(NOT version)
  message(FATAL_ERROR "no version in the output of ${APPSTREAMCLI} --version")
endif()
file(READ ${METAINFO} metainfo)
string(REGEX REPLACE "\\.[^.]*$" "" domain ${APP_ID})
if(version VERSION_LESS 1.0)
  set(wanted "\n  <developer_name>The cubeswarm developers</developer_name>\n")
  set(unwanted "<developer[ >]")
else()
  set(wanted "\n  <developer id=\"${domain}\">\n    <name>The cubeswarm developers</name>\n  </developer>\n")
  set(unwanted "<developer_name>")
endif()
string(FIND "${metainfo}" "${wanted}" at)
if(at EQUAL -1 OR metainfo MATCHES "${unwanted}")
  message(FATAL_ERROR "AppStream ${version} reads the developer only as\n${wanted}\n"
                      "and ${METAINFO} has:\n${metainfo}")
endif()
message(STATUS "AppStream ${version}: the developer as it reads it")
