# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Linux and the like, under X11: the system's freeglut and OpenGL, and the
# window system's calls beyond GLUT through Xlib and GLX.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLUT REQUIRED)
find_package(X11 REQUIRED)

target_sources(swarm_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_system.cpp
                                 ${PROJECT_SOURCE_DIR}/src/posix/report_failure.cpp)
target_link_libraries(swarm_app PRIVATE OpenGL::GLX X11::X11)
