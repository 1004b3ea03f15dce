// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "xml_document.h"

#include <libxml/parser.h>
#include <libxml/xmlstring.h>
#include <libxml/xpath.h>

#include <memory>

namespace {

using Result = std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)>;

// What `xpath` gives from `context` in `document`: null if it does not parse.
Result evaluate(xmlDoc *document, const std::string &xpath, xmlNode *context) {
    // A document that failed to load gives a null result, so nodes() returns an empty vector and
    // text() an empty string.
    if (document == nullptr) {
        return {nullptr, xmlXPathFreeObject};
    }
    const std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> evaluation(
        xmlXPathNewContext(document), xmlXPathFreeContext);
    const auto *expression = reinterpret_cast<const xmlChar *>(xpath.c_str());
    // A relative path such as a/b starts below the context node, but one beginning with / or //
    // searches the whole document whatever the context.
    return {xmlXPathNodeEval(context != nullptr ? context : xmlDocGetRootElement(document),
                             expression, evaluation.get()),
            xmlXPathFreeObject};
}

} // namespace

// XML_PARSE_NONET keeps libxml2 from fetching a DTD or entity over the network.
XmlDocument::XmlDocument(const std::string &path)
    : document(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET)) {}

XmlDocument::~XmlDocument() { xmlFreeDoc(document); }

std::vector<xmlNode *> XmlDocument::nodes(const std::string &xpath, xmlNode *context) const {
    const Result result = evaluate(document, xpath, context);
    std::vector<xmlNode *> found;
    // An expression such as count(a) gives a number, not a node set, and so yields no nodes here.
    if (result != nullptr && result->type == XPATH_NODESET && result->nodesetval != nullptr) {
        // Only pointers are copied: the elements belong to the document and dangle once this
        // XmlDocument is destroyed.
        found.assign(result->nodesetval->nodeTab,
                     result->nodesetval->nodeTab + result->nodesetval->nodeNr);
    }
    return found;
}

std::string XmlDocument::text(const std::string &xpath, xmlNode *context) const {
    const Result result = evaluate(document, xpath, context);
    if (result == nullptr) {
        return "";
    }
    // Numbers and booleans are converted too: count(a) with three matches gives "3".
    const std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlXPathCastToString(result.get()),
                                                            xmlFree);
    return value != nullptr ? reinterpret_cast<const char *>(value.get()) : "";
}
