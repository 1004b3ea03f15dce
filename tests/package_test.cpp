// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The Debian package as a user gets it: unpacked into a private root with
// dpkg-deb, its files and control fields checked, and the program it installs
// run on a private Xvfb.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/expected.h"
#include "harness/running_swarm.h"
#include "harness/temporary_file.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"
#include "xml_document.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs a command that needs no display to its end; fails the test unless it
// exits with status 0, and gives its standard output.
std::string runToEnd(const std::vector<std::string> &args) {
    // The first argument is both the program to run and its own argv[0], so args must not be
    // empty.
    ChildProcess command(args.front(), args);
    const auto status = command.waitForExit(60s);
    // An empty status means the command was still running at the limit, so it is tested before
    // being dereferenced. The check is an EXPECT because gtest's ASSERT macros return without a
    // value and cannot be used in a function that gives a string; after a failure the caller goes
    // on with whatever output there was.
    EXPECT_TRUE(status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << args.front() << " failed: "
        << (status.has_value() ? describeStatus(*status) : "still running after 60 s") << '\n'
        << command.standardError();
    return command.standardOutput();
}

std::string controlField(const std::string &field) {
    std::string value = runToEnd({DPKG_DEB, "--field", CUBESWARM_PACKAGE, field});
    // Only newlines at the end are dropped. Those inside a value stay, and the check on
    // Description depends on them.
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

// Each test unpacks the package afresh into a directory of its own, so the tests can run in any
// order or alone.
class Package : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so root is already set. A failed extraction is
    // recorded without stopping here.
    void SetUp() override { runToEnd({DPKG_DEB, "--extract", CUBESWARM_PACKAGE, root.string()}); }

    // Must stay declared before root, which is initialised from its path: members are built in
    // order of declaration.
    const TemporaryDirectory unpacked{"package"};
    const fs::path root{unpacked.path()};
};

TEST_F(Package, InstallsTheProgramAndItsDesktopFiles) {
    struct Installed {
        const char *path;
        fs::perms mode;
    };
    // Mode 0755: everyone may read and run it, the owner alone may write.
    const fs::perms executable = fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec;
    // Mode 0644: as above, with no right to execute.
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::group_read | fs::perms::others_read;
    for (const Installed &file : {
             Installed{"usr/bin/cubeswarm", executable},
             Installed{"usr/share/applications/" CUBESWARM_APP_ID ".desktop", readable},
             Installed{"usr/share/icons/hicolor/scalable/apps/" CUBESWARM_APP_ID ".svg", readable},
             Installed{"usr/share/metainfo/" CUBESWARM_APP_ID ".metainfo.xml", readable},
             Installed{"usr/share/man/man6/cubeswarm.6.gz", readable},
             Installed{"usr/share/doc/cubeswarm/copyright", readable},
             Installed{"usr/share/doc/cubeswarm/changelog.Debian.gz", readable},
         }) {
        SCOPED_TRACE(file.path);
        // symlink_status does not follow links, so a symbolic link in the file's place fails the
        // next check even if its target is a regular file.
        const fs::file_status status = fs::symlink_status(root / file.path);
        ASSERT_TRUE(fs::is_regular_file(status));
        EXPECT_EQ(status.permissions(), file.mode);
    }
}

TEST_F(Package, NamesItsMaintainerDescriptionAndLibraries) {
    EXPECT_EQ(controlField("Package"), "cubeswarm");
    // A Debian revision of the upstream version.
    const std::string version = controlField("Version");
    // rfind from position 0 tests for a prefix. The hyphen is part of it: for an upstream version
    // 1.2, "1.2-1" passes while "1.20-1" and a bare "1.2" fail.
    EXPECT_EQ(version.rfind(CUBESWARM_UPSTREAM_VERSION "-", 0), 0U) << version;
    EXPECT_EQ(controlField("Section"), "x11");
    EXPECT_EQ(controlField("Priority"), "optional");
    EXPECT_NE(controlField("Maintainer"), "");
    // controlField has removed the trailing newlines, so one still found must separate the summary
    // from further lines.
    EXPECT_NE(controlField("Description").find('\n'), std::string::npos)
        << "a summary line and a long description";
    // Worked out by dpkg-shlibdeps from the libraries the program links.
    const std::string depends = controlField("Depends");
    // These are looked for as substrings, so a longer package name that begins with one of them,
    // or a version after it, still matches.
    for (const char *library : {"libc6", "libglut", "libglu1", "libopengl0"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in: " << depends;
    }
}

// The hardening Debian builds with, read from the installed executable itself.
TEST_F(Package, TheProgramIsBuiltHardened) {
    struct Mark {
        const char *readelfOption;
        const char *text;
        const char *meaning;
    };
    const std::string program = (root / "usr/bin/cubeswarm").string();
    // Each mark is a text searched for in what readelf prints with that option, so the check
    // depends on readelf's wording. __stack_chk_fail is the function that protected code calls
    // when its stack guard has been overwritten; the program imports it, so it shows among the
    // dynamic symbols.
    for (const Mark &mark : {
             Mark{"--file-header", "DYN (Position-Independent Executable file)",
                  "a position-independent executable"},
             Mark{"--program-headers", "GNU_RELRO", "relocations made read-only"},
             Mark{"--dynamic", "BIND_NOW", "every symbol bound at start"},
             Mark{"--dyn-syms", "__stack_chk_fail", "a stack protector"},
         }) {
        SCOPED_TRACE(mark.meaning);
        // The --wide option keeps readelf from fitting its lines to 80 columns, which could split
        // or shorten an entry.
        const std::string listing = runToEnd({READELF, "--wide", mark.readelfOption, program});
        EXPECT_NE(listing.find(mark.text), std::string::npos) << "no " << mark.text << " in:\n"
                                                              << listing;
    }
}

// The text of every element `xpath` selects in the metadata, without the
// white space about it.
std::vector<std::string> texts(const XmlDocument &metadata, const std::string &xpath) {
    std::vector<std::string> found;
    for (xmlNode *element : metadata.nodes(xpath)) {
        found.push_back(metadata.text("normalize-space()", element));
    }
    return found;
}

std::string iconOf(const fs::path &desktopEntry) {
    // An entry that cannot be opened yields no lines and so an empty name, the same as an entry
    // without an icon; the caller checks for it.
    std::ifstream entry(desktopEntry);
    std::string icon;
    for (std::string line; std::getline(entry, line);) {
        // The key must start the line, so a localised "Icon[de]=" is not taken. If several lines
        // match, the last one counts.
        if (line.rfind("Icon=", 0) == 0) {
            icon = line.substr(5);
        }
    }
    return icon;
}

// What a software centre reads: the metadata, and what it says the package
// holds (the programs it provides, the desktop entry it launches, the icon
// that entry names), each installed under exactly that name.
TEST_F(Package, WhatItsMetadataProvidesAndLaunchesIsInstalled) {
    runToEnd({APPSTREAMCLI, "validate-tree", "--no-net", root.string()});

    const XmlDocument metadata(
        (root / "usr/share/metainfo/" CUBESWARM_APP_ID ".metainfo.xml").string());
    ASSERT_TRUE(metadata.wellFormed()) << "no metadata named after the id";

    const std::vector<std::string> binaries = texts(metadata, "/component/provides/binary");
    EXPECT_FALSE(binaries.empty()) << "the metadata provides no program";
    for (const std::string &binary : binaries) {
        const fs::path program = root / "usr/bin" / binary;
        EXPECT_TRUE(fs::is_regular_file(program) &&
                    (fs::status(program).permissions() & fs::perms::others_exec) != fs::perms::none)
            << "the metadata provides " << binary
            << ", and the package installs no program of that name";
    }

    const std::vector<std::string> entries =
        texts(metadata, "/component/launchable[@type='desktop-id']");
    ASSERT_EQ(entries.size(), 1U) << "the metadata launches one desktop entry";
    const fs::path entry = root / "usr/share/applications" / entries.front();
    ASSERT_TRUE(fs::is_regular_file(entry)) << "the metadata launches " << entries.front()
                                            << ", and the package installs no such entry";
    const std::string icon = iconOf(entry);
    ASSERT_FALSE(icon.empty()) << entries.front() << " names no icon";
    EXPECT_TRUE(
        fs::is_regular_file(root / "usr/share/icons/hicolor/scalable/apps" / (icon + ".svg")))
        << entries.front() << " names the icon " << icon
        << ", and the package installs no such icon";
}

TEST_F(Package, TheInstalledProgramOpensItsWindowAndEscapeEndsIt) {
    VirtualDisplay server;
    // The path into the unpacked root makes this run the package's own executable.
    RunningSwarm swarm(server, {"cubeswarm"}, {},
                       SwarmExecutable{(root / "usr/bin/cubeswarm").string()});
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    EXPECT_EQ(swarm.x().title(window), "cubeswarm");
    const WindowGeometry geometry = swarm.x().geometry(window);
    EXPECT_EQ(geometry.width, expectedWindowWidth);
    EXPECT_EQ(geometry.height, expectedWindowHeight);

    // The pointer at (600, 400) brings the swarm to the middle of the window.
    swarm.pointAt(600, 400);
    EXPECT_TRUE(swarm.gathersAround(600, 400)) << "the installed program draws no swarm";
    EXPECT_EQ(swarm.quitWithEscape(), "");
}

} // namespace
