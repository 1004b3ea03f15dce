// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// An XML file read by libxml2, and what XPath expressions select in it: the
// tests read other programs' XML (valgrind's report, the AppStream metadata)
// with it rather than by hand.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

class XmlDocument {
public:
    // Reads the file at `path`; a file that is missing or not well-formed
    // leaves the document empty, and libxml2 says why on standard error.
    explicit XmlDocument(const std::string &path);
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // True if the file was read whole.
    bool wellFormed() const { return document != nullptr; }
    // The nodes `xpath` selects, in document order, from `context` (the
    // document's root if none).
    std::vector<xmlNode *> nodes(const std::string &xpath, xmlNode *context = nullptr) const;
    // The string value of what `xpath` gives from `context`, as XPath's
    // string() takes it: of a node set, its first node's text.
    std::string text(const std::string &xpath, xmlNode *context = nullptr) const;

private:
    xmlDoc *document;
};
