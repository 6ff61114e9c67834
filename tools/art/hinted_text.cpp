#include "tools/art/hinted_text.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <vector>

#include "tools/art/glyph_outlines.h"
#include "tools/art/owned.h"
#include "tools/art/text_request.h"

namespace {

void free_xml(xmlChar* text) { xmlFree(text); }
using Document = Owned<xmlDoc, xmlFreeDoc>;
using XmlText = Owned<xmlChar, free_xml>;

void collect_texts(xmlNode* node, std::vector<xmlNode*>& out) {
  for (; node; node = node->next) {
    if (is_element(node, "text")) {
      out.push_back(node);
    } else {
      collect_texts(node->children, out);
    }
  }
}

// The <path> that stands in for `text`: its attributes but those of text.
xmlNode* path_for(xmlDoc* doc, xmlNode* text, const std::string& d) {
  static const char* const text_only[] = {"x", "y", "dx", "dy", "font-family", "font-size",
                                          "font-weight", "font-style", "text-anchor",
                                          "letter-spacing", "word-spacing"};
  xmlNode* path = xmlNewDocNode(doc, text->ns, reinterpret_cast<const xmlChar*>("path"), nullptr);
  for (xmlAttr* a = text->properties; a; a = a->next) {
    bool skip = false;
    for (const char* name : text_only) skip = skip || std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0;
    if (skip) continue;
    XmlText value(xmlNodeListGetString(doc, a->children, 1));
    if (a->ns) {
      xmlNewNsProp(path, a->ns, a->name, value.get());
    } else {
      xmlNewProp(path, a->name, value.get());
    }
  }
  // Glyph contours are wound for the non-zero rule, whatever is inherited.
  xmlSetProp(path, reinterpret_cast<const xmlChar*>("fill-rule"), reinterpret_cast<const xmlChar*>("nonzero"));
  xmlSetProp(path, reinterpret_cast<const xmlChar*>("d"), reinterpret_cast<const xmlChar*>(d.c_str()));
  return path;
}

}  // namespace

bool set_text_as_hinted_outlines(const std::string& svg, std::string& out, std::string& error) {
  // Nothing is fetched and no entity is expanded: the drawing is read as it stands.
  Document doc(xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "drawing.svg", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) {
    const xmlError* last = xmlGetLastError();
    error = "SVG cannot be read: " + trimmed(last && last->message ? last->message : "not XML");
    return false;
  }
  std::vector<xmlNode*> texts;
  collect_texts(xmlDocGetRootElement(doc.get()), texts);
  if (texts.empty()) {
    out = svg;
    return true;
  }
  if (!root_is_in_pixels(xmlDocGetRootElement(doc.get()), error)) return false;

  GlyphOutlines outlines;
  for (xmlNode* text : texts) {
    TextRequest request;
    if (!read_request(text, request, error)) return false;
    std::string d;
    if (!outlines.outline(request, d, error)) return false;
    xmlNode* path = path_for(doc.get(), text, d);
    xmlReplaceNode(text, path);
    xmlFreeNode(text);
  }

  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc.get(), &bytes, &size, "UTF-8");
  XmlText owned(bytes);
  if (!bytes) {
    error = "the drawing cannot be written back after setting its text";
    return false;
  }
  out.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  return true;
}
