#include "qmXmlNodeText.h"

#include "qmFile.h"
#include "qmFindTypes.h"
#include "qmXmlCache.h"

long long qmXmlFindInFile(qmFile& file, qmFileEncoding encoding, long long start, const wxString& text, bool down) {
  if (start < 0 || text.empty()) return -1;
  // A plain search without the match-case bit, built afresh for each search.
  FINDSTRUCT request;
  request.SetEncoding(encoding);
  request.SetFindString(text);
  request.flags = qmFindFlag(qmFindBit::PlainFind);
  request.regexType = 2;
  request.AllocateExpressions();
  const long long found = down ? file.ScanDown(start, -1, -1, nullptr, 0, -1, -1, {}, true, -1, false, request,
                                               nullptr, nullptr)
                               : file.ScanUp(start, -1, nullptr, 0, -1, true, false, request);
  return found >= 0 ? found : -1;
}

wxString qmXmlEditedText(const wxString& text) {
  wxString result(text);
  result.Replace(wxString(wxUniChar(0x2610)), "\n");
  return result;
}

namespace {

// Occurrences of `tag` in `line` that do not overlap (compared case-sensitively).
int XmlCountInLine(const wxString& line, const wxString& tag) {
  if (tag.empty()) return 0;
  int count = 0;
  for (size_t at = line.find(tag); at != wxString::npos; at = line.find(tag, at + tag.length())) ++count;
  return count;
}

wxString XmlStartTagOf(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE: {
      wxString name = qmXmlText(node->name);
      if (node->ns && node->ns->prefix) name = qmXmlText(node->ns->prefix) + ":" + name;
      return "<" + name;
    }
    case XML_COMMENT_NODE: return "<!--";
    case XML_PI_NODE: return "<?" + qmXmlText(node->name);
    default: return wxString();
  }
}

}  // namespace

int qmXmlEarlierTagsOnLine(xmlNodePtr node, long long line, const wxString& tag) {
  int count = 0;
  const wxString wanted = tag.Lower();
  while (node) {
    // The node before this one in document order.
    if (node->prev) {
      node = node->prev;
      while (node->last && node->type != XML_ENTITY_REF_NODE && node->type != XML_ATTRIBUTE_NODE) node = node->last;
    } else {
      node = node->parent;
    }
    if (!node || node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) break;
    const long long at = xmlGetLineNo(node);
    if (at > 0 && at < line) break;
    if (at != line) continue;
    const wxString start = XmlStartTagOf(node);
    if (!start.empty() && start.Lower().StartsWith(wanted)) ++count;
  }
  return count;
}

bool qmXmlNodeText::NameEndsAt(long long position) {
  const wxString next = text_.RangeText(position, text_.After(position, " "));
  return next == ">" || next == "/" || next == " " || next == "\t" || next == "\r" || next == "\n";
}

long long qmXmlNodeText::FindAttributeName(long long nodeStart, const wxString& tag, const wxString& attribute) {
  long long tagEnd = -1;
  if (!FindNodePosition(nodeStart, ">", tagEnd)) return -1;
  for (long long from = text_.After(nodeStart, tag);;) {
    long long at = -1;
    if (!FindNodePosition(from, attribute, at) || at >= tagEnd) return -1;
    from = text_.After(at, attribute);
    const long long blank = at - (Step(at, " ") - at);
    const wxString before = text_.RangeText(blank, at);
    if (before != " " && before != "\t" && before != "\r" && before != "\n") continue;
    // The name ends at "=", maybe after blanks.
    wxString after = text_.RangeText(from, text_.After(from, "        "));
    after.Trim(false);
    if (after.StartsWith("=")) return at;
  }
}

bool qmXmlNodeText::FindNodePosition(long long start, const wxString& text, long long& position) {
  if (start < 0 || text.empty()) return false;
  const long long found = text_.FindDown(start, text);
  if (found < 0) return false;
  position = found;
  return true;
}

bool qmXmlNodeText::SearchClosingPosSingleTag(long long start, long long& end, bool anyTag) {
  long long close = -1;
  if (!FindNodePosition(start, ">", close)) return false;
  if (!anyTag) {
    const long long slash = close - (Step(close, "/") - close);
    if (slash < 0 || text_.RangeText(slash, close) != "/") return false;
  }
  end = Step(close, ">");
  return true;
}

bool qmXmlNodeText::SearchClosingPosAttributeNode(long long start, long long& end) {
  // The value's quote after the "=", double or single, and the same quote that closes it.
  long long equals = -1, second = -1;
  if (!FindNodePosition(start, "=", equals)) return false;
  const long long value = Step(equals, "=");
  const wxString after = text_.RangeText(value, text_.After(value, "        "));
  const size_t at = after.find_first_not_of(" \t\r\n");
  if (at == wxString::npos || (after[at] != '"' && after[at] != '\'')) return false;
  const wxString quote(after[at]);
  const long long first = text_.After(value, after.Left(at));
  if (!FindNodePosition(text_.After(first, quote), quote, second)) return false;
  end = text_.After(second, quote);
  return true;
}

int qmXmlNodeText::CountNestedStartTags(const wxString& text, const wxString& startTag, size_t from, int& section) {
  if (startTag.empty()) return 0;
  int count = 0;
  size_t i = 0;
  const size_t n = text.length();
  while (i < n) {
    if (section != 0) {
      // Inside a CDATA section (1) or a comment (2) markup is text.
      const wxString ending = section == 1 ? "]]>" : "-->";
      const size_t end = text.find(ending, i);
      if (end == wxString::npos) return count;
      i = end + ending.length();
      section = 0;
      continue;
    }
    const size_t at = text.find('<', i);
    if (at == wxString::npos) break;
    if (text.compare(at, 9, "<![CDATA[") == 0) {
      section = 1;
      i = at + 9;
      continue;
    }
    if (text.compare(at, 4, "<!--") == 0) {
      section = 2;
      i = at + 4;
      continue;
    }
    i = at + 1;
    if (at < from || text.compare(at, startTag.length(), startTag) != 0) continue;
    const size_t close = text.find('>', at + startTag.length());
    if (close == wxString::npos) break;
    // A tag whose name only begins with the start tag's name is another element.
    const wxUniChar next = text[at + startTag.length()];
    const bool sameName = next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
    if (sameName && text[close - 1] != '/') ++count;
    i = close + 1;
  }
  return count;
}

bool qmXmlNodeText::SearchForValidEndNodePosition(const wxString& text, const wxString& startTag) {
  int section = 0;
  return CountNestedStartTags(text, startTag, 1, section) > 0;
}

bool qmXmlNodeText::GetNodeStartPosition(const wxString& tag, long long start, long long line, long long& position) {
  int earlier = 0;
  if (!selection_ || !selection_->EarlierTagsOnLine(line, tag, earlier)) return false;
  const wxString lineText = text_.LineText(line - 1);
  if (lineText.empty()) return false;
  if (XmlCountInLine(lineText, tag) < 2) return FindNodePosition(start, tag, position);
  long long from = start, found = -1;
  for (int i = 0; i <= earlier; ++i) {
    if (!FindNodePosition(from, tag, found)) return false;
    from = text_.After(found, tag);
  }
  position = found;
  return true;
}

bool qmXmlNodeText::CheckStartLineOfMultipleNode(const wxString& tag, long long& line, long long& selStart,
                                                 long long& selEnd, long long& lineStart) {
  for (long long i = line - 1; i >= 0; --i) {
    if (text_.LineText(i).find(tag) == wxString::npos) continue;
    long long s = 0, e = 0;
    if (!text_.SelectLine(i, s, e)) return false;
    line = i + 1;
    selStart = s;
    selEnd = e;
    lineStart = s;
    return true;
  }
  return false;
}

bool qmXmlNodeText::FindStartEndPosOfNode(long long& attributePos, const wxString& name, long long line,
                                          long long& start, long long& end, int nodeType, const wxString& attribute,
                                          bool attributeFlag) {
  if (name.empty() || line < 1) return false;
  long long lineStart = 0, selEnd = 0;
  if (!text_.SelectLine(line - 1, lineStart, selEnd)) return false;
  long long selStart = 0;
  // The start tag of each kind; the parser gives the line on which a tag ends, so the search
  // walks up to the line that holds its opening. Comments and processing instructions are
  // looked for by their own openings only: "<" and a comment's text would send the walk to the
  // top of the document for nothing.
  const bool comment = nodeType == qmXML_COMMENT;
  const bool instruction = nodeType == qmXML_PI;
  const wxString tag = comment ? wxString("<!--") : instruction ? "<?" + name : "<" + name;
  CheckStartLineOfMultipleNode(tag, line, selStart, selEnd, lineStart);
  long long nodeStart = -1;
  if (!GetNodeStartPosition(tag, lineStart, line, nodeStart)) return false;
  if (attributeFlag && !attribute.empty()) {
    const long long at = FindAttributeName(nodeStart, tag, attribute);
    long long valueEnd = -1;
    if (at >= 0 && SearchClosingPosAttributeNode(at, valueEnd)) {
      start = at;
      end = valueEnd;
      return true;
    }
    // Without the attribute the element itself is located.
  }
  if (!comment && !instruction) {
    long long closeEnd = -1;
    if (SearchClosingPosSingleTag(nodeStart, closeEnd, false)) {
      start = nodeStart;
      end = closeEnd;
      return true;
    }
  }
  if (comment || instruction) {
    // A comment ends at its "-->" and an instruction at its "?>", not at a ">" of their text.
    const wxString ending = comment ? "-->" : "?>";
    long long close = -1;
    if (!FindNodePosition(nodeStart, ending, close)) return false;
    start = nodeStart;
    end = text_.After(close, ending);
    return true;
  }
  if (!attribute.empty()) {
    long long at = -1;
    attributePos = FindNodePosition(nodeStart, attribute, at) ? at : -1;
  }
  // The matching closing tag: every nested start tag of the same name met on the way holds
  // one more closing tag; a closing tag inside a CDATA section or a comment is text.
  const wxString closing = "</" + name;
  long long read = nodeStart, from = nodeStart, close = -1;
  int open = 0, section = 0;
  for (size_t skip = 1;; skip = 0) {
    if (!FindNodePosition(from, closing, close)) return false;
    open += CountNestedStartTags(text_.RangeText(read, close), "<" + name, skip, section);
    read = close;
    from = text_.After(close, closing);
    // A closing tag inside a CDATA section or a comment, or of a longer name, is not one.
    if (section != 0 || !NameEndsAt(from)) continue;
    if (open == 0) break;
    --open;
  }
  long long gt = -1;
  if (!FindNodePosition(close, ">", gt)) return false;
  start = nodeStart;
  end = Step(gt, ">");
  return true;
}

bool qmXmlNodeText::FindNodeTextStartEndPosition(const wxString& name, long long nodeStart, long long nodeEnd,
                                                 long long& start, long long& end) {
  (void)nodeEnd;
  long long gt = -1, close = -1;
  if (!FindNodePosition(nodeStart, ">", gt)) return false;
  const long long contentStart = Step(gt, ">");
  if (!FindNodePosition(contentStart, "</" + name, close)) return false;
  // The text node is the element's first text: its blanks in front stay (the edit field shows
  // the text without them), and a child element after it ends it, so that an edit of the text
  // never takes the elements that follow with it.
  long long textStart = contentStart;
  const wxString content = text_.RangeText(contentStart, close);
  size_t lead = 0;
  while (lead < content.length() && content[lead] <= ' ') ++lead;
  textStart = text_.After(contentStart, content.Left(lead));
  long long textEnd = close;
  const size_t child = content.find('<', lead);
  if (child != wxString::npos) textEnd = text_.After(contentStart, content.Left(child));
  start = textStart;
  end = textEnd;
  return true;
}

bool qmXmlNodeText::FindNodeAttribStartEndPosition(const wxString& attribute, long long nodeStart, long long nodeEnd,
                                                   long long& start, long long& end) {
  (void)nodeEnd;
  long long at = -1;
  if (!FindNodePosition(nodeStart, attribute, at)) return false;
  start = at;
  end = text_.After(at, attribute);
  return true;
}

bool qmXmlNodeText::XmlReplaceNodeElementText(long long nodeStart, long long nodeEnd, const wxString& oldText,
                                              const wxString& newText, bool rename) {
  if (oldText.empty() || newText.empty()) return false;
  const wxString text = qmXmlEditedText(newText);
  text_.PlaceCaret(nodeStart);
  if (rename) {
    const wxString oldTag = "<" + oldText;
    const long long nameEnd = text_.After(nodeStart, oldTag);
    // Only a start tag that stands where the node was found is renamed.
    if (text_.RangeText(nodeStart, nameEnd).CmpNoCase(oldTag) != 0) return true;
    // The closing tag is looked for in the text as it stands before the start tag changes.
    const bool selfClosing = text_.RangeText(nodeEnd - text_.After(0, "/>"), nodeEnd) == "/>";
    const long long closing = selfClosing ? -1 : text_.FindUp(nodeEnd, "</" + oldText);
    if (!text_.Replace(nodeStart, nameEnd, "<" + text)) return true;
    if (closing > nodeStart) {
      const long long delta = text_.After(0, text) - text_.After(0, oldText);
      text_.Replace(closing + delta, nodeEnd + delta, "</" + text + ">");
    }
    return true;
  }
  long long found = -1;
  if (FindNodePosition(nodeStart, oldText, found)) text_.Replace(found, text_.After(found, oldText), text);
  return true;
}

bool qmXmlNodeText::XmlReplaceNodeText(long long start, long long end, const wxString& oldText,
                                       const wxString& newText, bool flag) {
  (void)flag;
  if (oldText.empty() || newText.empty()) return false;
  text_.Replace(start, end, qmXmlEditedText(newText));
  return true;
}

bool qmXmlNodeText::XmlReplaceNodeAttribute(long long start, long long end, const wxString& oldText,
                                            const wxString& newText, bool flag) {
  XmlReplaceNodeText(start, end, oldText, newText, flag);
  return false;
}

bool qmXmlNodeText::XmlReplaceComments(long long start, long long end, const wxString& oldText,
                                       const wxString& newText) {
  if (oldText.empty() || newText.empty()) return false;
  text_.Replace(start, end, "<!--" + qmXmlEditedText(newText) + "-->");
  return false;
}
