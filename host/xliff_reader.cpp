// XLIFF 1.2 (trans-unit, source, target) and XLIFF 2.x (unit, segment, source, target).

#include <string>
#include <vector>

#include "host/input.h"
#include "host/input_error.h"
#include "host/xml_support.h"

namespace vettra::host {

namespace {

// Turns the bytes of one XLIFF file into segments appended to the caller's TReadResult. ReadXliff
// parses the document, checks its root and picks Read12 or Read20; both find their units through
// ForEachElement and hand source and target pairs to AddSegment, which either stores a segment or
// counts it as skipped. The two classifiers tell CollectInline how to treat an inline element: a
// Container's content is walked as text between its tags, while a Code element becomes one piece
// of markup, its inner text included.
TInlineRole Classify12(pugi::xml_node element) {
  std::string_view name = LocalName(element);
  if (name == "g") return TInlineRole::Container;
  if (name == "mrk") {
    return AttributeValue(element, "mtype") == "protected" ? TInlineRole::Code
                                                           : TInlineRole::Container;
  }
  return TInlineRole::Code;  // x, bx, ex, ph, bpt, ept, it and anything unknown
}

// Version 2 marks text to be left alone with translate="no" on mrk, where 1.2 uses
// mtype="protected"; any other mrk keeps its content as text.
TInlineRole Classify20(pugi::xml_node element) {
  std::string_view name = LocalName(element);
  if (name == "pc") return TInlineRole::Container;
  if (name == "mrk") {
    return AttributeValue(element, "translate") == "no" ? TInlineRole::Code
                                                        : TInlineRole::Container;
  }
  return TInlineRole::Code;  // ph, sc, ec, sm, em, cp and anything unknown
}

// The version attribute decides by its first character, so "2.1" is version 2 and "1.2" is not.
// The default namespace is looked at only when that attribute is missing or empty; with neither,
// the file is read as 1.2.
bool IsVersion2(pugi::xml_node root) {
  std::string_view version = AttributeValue(root, "version");
  if (!version.empty()) return version[0] == '2';
  std::string_view ns = root.attribute("xmlns").value();
  return ns.find("xliff:document:2") != std::string_view::npos;
}

// Walks the structure without recursion, so that no nesting can exhaust the stack; calls
// `visit` on every element of the given local name and does not descend into it.
template <typename Visit>
void ForEachElement(pugi::xml_node root, std::string_view name, Visit visit) {
  std::vector<pugi::xml_node> stack{root};
  std::vector<pugi::xml_node> children;
  while (!stack.empty()) {
    pugi::xml_node node = stack.back();
    stack.pop_back();
    if (LocalName(node) == name) {
      visit(node);
      continue;
    }
    children.clear();
    for (pugi::xml_node child : node.children())
      if (child.type() == pugi::node_element) children.push_back(child);
    // Pushed in reverse, so the first child is popped first and elements are visited in document
    // order, which is also the order of the segments.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// The directives of a unit's notes: <note> children (1.2), or <note> in <notes> (2.x).
TSuppression UnitSuppression(pugi::xml_node unit, bool version2) {
  // Several notes of one unit are read into the same object; a unit without notes yields an empty
  // one, which AddSegment does not record.
  TSuppression suppression;
  pugi::xml_node holder = version2 ? ChildElement(unit, "notes") : unit;
  if (!holder) return suppression;
  for (pugi::xml_node child : holder.children())
    if (child.type() == pugi::node_element && LocalName(child) == "note")
      ReadSuppression(child.child_value(), suppression);
  return suppression;
}

void AddSegment(const TXmlDocument& doc, uint32_t fileIndex, pugi::xml_node source,
                pugi::xml_node target, std::string id, std::string part, TInlineClassifier classify,
                const TSuppression& suppression, TReadResult& out) {
  if (!target || !target.first_child()) {
    ++out.Skipped;
    return;
  }
  TSegment segment;
  segment.FileIndex = fileIndex;
  segment.Id = std::move(id);
  segment.Part = std::move(part);
  segment.Line = doc.LineOf(target);
  segment.TextOffset = doc.ContentOffset(target);
  if (source) segment.Source = CollectInline(source, classify);
  segment.Target = CollectInline(target, classify);
  // A target can have children and still give no text, for instance when it holds nothing but a
  // comment.
  if (segment.Target.Text.empty()) {
    ++out.Skipped;
    return;
  }
  if (suppression.Skip || !suppression.Words.empty()) {
    out.Suppressions.push_back(suppression);
    // The index of the segment pushed just below: with 4 segments stored, the new one gets 4. It
    // must be taken before the push and after the last early return.
    out.Suppressions.back().Segment = out.Segments.size();
  }
  out.Segments.push_back(std::move(segment));
}

void Read12(const TXmlDocument& doc, uint32_t fileIndex, TReadResult& out) {
  size_t units = 0;
  // A first pass counts the units, so that the segments are reserved in one go; skipped units make
  // this an upper bound.
  ForEachElement(doc.Root(), "trans-unit", [&](pugi::xml_node) { ++units; });
  out.Segments.reserve(out.Segments.size() + units);
  ForEachElement(doc.Root(), "trans-unit", [&](pugi::xml_node unit) {
    if (AttributeValue(unit, "translate") == "no") {
      ++out.NotTranslated;
      return;
    }
    // XLIFF made from PO carries the PO header as a unit of its own: metadata, not text.
    if (AttributeValue(unit, "restype") == "x-gettext-domain-header") {
      ++out.Skipped;
      return;
    }
    AddSegment(doc, fileIndex, ChildElement(unit, "source"), ChildElement(unit, "target"),
               std::string(AttributeValue(unit, "id")), {}, Classify12,
               UnitSuppression(unit, false), out);
  });
}

void Read20(const TXmlDocument& doc, uint32_t fileIndex, TReadResult& out) {
  ForEachElement(doc.Root(), "unit", [&](pugi::xml_node unit) {
    if (AttributeValue(unit, "translate") == "no") {
      ++out.NotTranslated;
      return;
    }
    std::string id(AttributeValue(unit, "id"));
    const TSuppression suppression = UnitSuppression(unit, true);
    std::vector<pugi::xml_node> segments;
    for (pugi::xml_node child : unit.children())
      if (child.type() == pugi::node_element && LocalName(child) == "segment")
        segments.push_back(child);
    for (size_t i = 0; i < segments.size(); ++i) {
      std::string part;
      // A part is named only when the unit has several segments: ids "a", none and "c" give the
      // parts "a", "2" and "c".
      if (segments.size() > 1) {
        std::string_view segmentId = AttributeValue(segments[i], "id");
        part = segmentId.empty() ? std::to_string(i + 1) : std::string(segmentId);
      }
      AddSegment(doc, fileIndex, ChildElement(segments[i], "source"),
                 ChildElement(segments[i], "target"), id, std::move(part), Classify20, suppression,
                 out);
    }
  });
}

}  // namespace

void ReadXliff(std::string bytes, const std::string& fileName, uint32_t fileIndex,
               TReadResult& out) {
  TXmlDocument doc(std::move(bytes), fileName);
  pugi::xml_node root = doc.Root();
  // The local name is compared, so a root with a namespace prefix passes too.
  if (LocalName(root) != "xliff") {
    throw EInputError(fileName, doc.LineOf(root),
                      "not an XLIFF file: the root element is <" + std::string(root.name()) + ">");
  }
  if (IsVersion2(root))
    Read20(doc, fileIndex, out);
  else
    Read12(doc, fileIndex, out);
}

}  // namespace vettra::host
