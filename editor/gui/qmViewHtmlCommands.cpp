// The view's HTML commands: the main selection of the active pane as HTML entities, or with
// percent-escapes applied or undone, in the variant the command's id names; the result
// replaces the selection as one undo step.
#include <cstring>
#include <vector>

#include "Generated/commandid.h"
#include "qmHtmlText.h"
#include "qmTextCtrl.h"
#include "qmView.h"

// An unknown id or an empty selection returns false before anything is replaced; otherwise the
// result is that of the replacement.
bool qmView::ConvertSelectionHtml(int id) {
  std::wstring result;
  std::vector<wchar_t> text;
  // Fills the shared buffer and returns how many characters may be used. The reported count is
  // capped by the buffer's size, so 10 reported with 8 stored gives 8, and zero or a negative
  // count gives 0. It is called inside the cases, so an unknown id reads no selection.
  const auto read = [&]() -> size_t {
    const long long n = GetSelText(text, 0);
    return n > 0 ? size_t(std::min<long long>(n, (long long)text.size())) : 0;
  };
  switch (id) {
    case ID_HTML_NORMAL:
    case ID_HTML_IGNORETAG:
    case ID_HTML_ENTITYNUMBER: {
      const size_t n = read();
      if (!n) return false;
      result = qmTextToHtml(text.data(), n,
                            id == ID_HTML_NORMAL      ? qmHtmlEntityForm::Named
                            : id == ID_HTML_IGNORETAG ? qmHtmlEntityForm::NamedOutsideTags
                                                      : qmHtmlEntityForm::Numbers);
      break;
    }
    case ID_HTML_ENCODE:
    case ID_HTML_DECODE:
    case ID_HTML_RAWENCODE:
    case ID_HTML_RAWENCODE_IGNORETAG:
    case ID_HTML_URLENCODE:
    case ID_HTML_URLDECODE: {
      const size_t n = read();
      if (!n) return false;
      // UrlDecode is the last arm and has no test of its own: a case label added above without an
      // arm here would decode.
      const qmUrlCoding coding = id == ID_HTML_ENCODE                ? qmUrlCoding::Encode
                                 : id == ID_HTML_DECODE              ? qmUrlCoding::Decode
                                 : id == ID_HTML_RAWENCODE           ? qmUrlCoding::RawEncode
                                 : id == ID_HTML_RAWENCODE_IGNORETAG ? qmUrlCoding::RawEncodeKeepTags
                                 : id == ID_HTML_URLENCODE           ? qmUrlCoding::UrlEncode
                                                                     : qmUrlCoding::UrlDecode;
      result = qmUrlEncodeDecode(text.data(), n, coding);
      break;
    }
    default:
      return false;
  }
  const unsigned pane = m_core.ActivePane();
  return m_core.ReplaceSelectOnPane(pane, result.data(), (long long)result.size(), false, false, false, -1, -1, false,
                                    0, false);
}

// Both handler names lead to the same conversion, since the event's id alone picks the variant.
// True means that the handler name was recognised, even when nothing was selected and the text
// stayed as it was.
bool qmView::RunHtmlCommand(const char* handler, wxCommandEvent& event) {
  if (std::strcmp(handler, "OnClickHtmlText2Html") != 0 && std::strcmp(handler, "OnClickHtmlEncodeDecode") != 0)
    return false;
  ConvertSelectionHtml(event.GetId());
  return true;
}
