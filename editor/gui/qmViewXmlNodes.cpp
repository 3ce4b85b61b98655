// The view's side of the XML manager's node positions: the node search of qmXmlNodeText run on
// the active pane, with its searches in the document's working file and its edits made through
// the pane as undoable replacements.
#include <libxml/tree.h>

#include <algorithm>
#include <vector>

#include "qmDocument.h"
#include "qmView.h"
#include "qmXmlNodeText.h"

namespace {

qmXmlSelectedItem* xmlSelectionOfViews = nullptr;

class ViewXmlText : public qmXmlTextSource {
 public:
  explicit ViewXmlText(qmView& view) : view_(view), core_(view.Core()) {
    // The searches read the working file: the panes' edits go into it first.
    view_.UpdateFile();
  }
  long long FindDown(long long start, const wxString& text) override { return Find(start, text, true); }
  long long FindUp(long long start, const wxString& text) override { return Find(start, text, false); }
  wxString LineText(long long line) override {
    long long start = 0, next = 0;
    if (!LineBounds(line, start, next)) return wxString();
    wxString text = RangeText(start, next);
    while (!text.empty() && (text.Last() == '\n' || text.Last() == '\r')) text.RemoveLast();
    return text;
  }
  bool SelectLine(long long line, long long& start, long long& end) override {
    long long first = 0, next = 0;
    if (!LineBounds(line, first, next)) return false;
    const unsigned pane = core_.ActivePane();
    core_.SetSelectPosOnPane(pane, first, first, true, true, false, true, false);
    core_.SelectLine(false);
    const qmViewData& d = core_.Data(pane);
    start = d.selStart;
    end = d.selEnd;
    return true;
  }
  wxString RangeText(long long start, long long end) override {
    if (start < 0 || end <= start) return wxString();
    std::vector<wchar_t> text;
    const long long n = core_.GetTextOnPane(core_.ActivePane(), text, start, end);
    if (n <= 0) return wxString();
    return wxString(text.data(), size_t(std::min<long long>(n, (long long)text.size())));
  }
  long long After(long long position, const wxString& text) override {
    const std::wstring chars = text.ToStdWstring();
    return core_.String2FilePos(position, (long long)chars.size(), chars.c_str());
  }
  void PlaceCaret(long long position) override {
    core_.SetSelectPosOnPane(core_.ActivePane(), position, position, true, true, false, true, false);
  }
  bool Replace(long long start, long long end, const wxString& text) override {
    if (view_.IsReadOnlyLocked() || view_.IsHexMode()) return false;
    const std::wstring chars = text.ToStdWstring();
    // A line feed of the edit field becomes the document's own line terminator.
    return core_.ReplaceSelectOnPane(core_.ActivePane(), chars.c_str(), (long long)chars.size(), false, true, false,
                                     start, end, false, 0, false);
  }

 private:
  long long Find(long long start, const wxString& text, bool down) {
    qmDocument* doc = view_.GetQMDocument();
    if (!doc) return -1;
    return qmXmlFindInFile(doc->GetWorkingFile(), doc->GetEncoding(), start, text, down);
  }
  bool LineBounds(long long line, long long& start, long long& next) {
    const unsigned pane = core_.ActivePane();
    const long long size = core_.GetFileSizeOnPane(pane);
    if (line < 0) return false;
    start = core_.GetOffsetOfLineOnPane(pane, line);
    if (start < 0 || (line > 0 && start >= size)) return false;
    next = core_.GetOffsetOfLineOnPane(pane, line + 1);
    if (next < 0 || next <= start) next = size;
    return true;
  }

  qmView& view_;
  qmViewCore& core_;
};

}  // namespace

void qmView::SetXmlSelection(qmXmlSelectedItem* selection) { xmlSelectionOfViews = selection; }
qmXmlSelectedItem* qmView::XmlSelection() { return xmlSelectionOfViews; }

// The class named as such: the XML file reader has a function of the same name.
#define QM_VIEW_XML_NODES(call)                        \
  ViewXmlText viewText(*this);                         \
  class qmXmlNodeText nodes(viewText, xmlSelectionOfViews); \
  return nodes.call

bool qmView::FindNodePosition(long long start, const wxString& text, long long& position) {
  QM_VIEW_XML_NODES(FindNodePosition(start, text, position));
}
bool qmView::SearchClosingPosSingleTag(long long start, long long& end, bool anyTag) {
  QM_VIEW_XML_NODES(SearchClosingPosSingleTag(start, end, anyTag));
}
bool qmView::SearchClosingPosAttributeNode(long long start, long long& end) {
  QM_VIEW_XML_NODES(SearchClosingPosAttributeNode(start, end));
}
bool qmView::SearchForValidEndNodePosition(const wxString& text, const wxString& startTag) {
  return qmXmlNodeText::SearchForValidEndNodePosition(text, startTag);
}
bool qmView::GetNodeStartPosition(const wxString& tag, long long start, long long line, long long& position) {
  QM_VIEW_XML_NODES(GetNodeStartPosition(tag, start, line, position));
}
bool qmView::CheckStartLineOfMultipleNode(const wxString& tag, long long& line, long long& selStart,
                                          long long& selEnd, long long& lineStart) {
  QM_VIEW_XML_NODES(CheckStartLineOfMultipleNode(tag, line, selStart, selEnd, lineStart));
}
bool qmView::FindStartEndPosOfNode(long long& attributePos, const wxString& name, long long line, long long& start,
                                   long long& end, xmlNodePtr node, const wxString& attribute, bool attributeFlag) {
  QM_VIEW_XML_NODES(
      FindStartEndPosOfNode(attributePos, name, line, start, end, node ? int(node->type) : 0, attribute, attributeFlag));
}
bool qmView::FindNodeTextStartEndPosition(const wxString& name, long long nodeStart, long long nodeEnd,
                                          long long& start, long long& end) {
  QM_VIEW_XML_NODES(FindNodeTextStartEndPosition(name, nodeStart, nodeEnd, start, end));
}
bool qmView::FindNodeAttribStartEndPosition(const wxString& attribute, long long nodeStart, long long nodeEnd,
                                            long long& start, long long& end) {
  QM_VIEW_XML_NODES(FindNodeAttribStartEndPosition(attribute, nodeStart, nodeEnd, start, end));
}
long long qmView::FindAttributeName(long long nodeStart, const wxString& tag, const wxString& attribute) {
  QM_VIEW_XML_NODES(FindAttributeName(nodeStart, tag, attribute));
}
bool qmView::XmlReplaceNodeElementText(long long nodeStart, long long nodeEnd, const wxString& oldText,
                                       const wxString& newText, bool rename) {
  QM_VIEW_XML_NODES(XmlReplaceNodeElementText(nodeStart, nodeEnd, oldText, newText, rename));
}
bool qmView::XmlReplaceNodeText(long long start, long long end, const wxString& oldText, const wxString& newText,
                                bool flag) {
  QM_VIEW_XML_NODES(XmlReplaceNodeText(start, end, oldText, newText, flag));
}
bool qmView::XmlReplaceNodeAttribute(long long start, long long end, const wxString& oldText,
                                     const wxString& newText, bool flag) {
  QM_VIEW_XML_NODES(XmlReplaceNodeAttribute(start, end, oldText, newText, flag));
}
bool qmView::XmlReplaceComments(long long start, long long end, const wxString& oldText, const wxString& newText) {
  QM_VIEW_XML_NODES(XmlReplaceComments(start, end, oldText, newText));
}

#undef QM_VIEW_XML_NODES
