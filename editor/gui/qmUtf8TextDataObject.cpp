// Clipboard text kept as UTF-8 (see qmUtf8TextDataObject.h).
#include "qmUtf8TextDataObject.h"

#include <cstring>
#include <utility>

// Keeps a text in one of two UTF-8 stores and answers clipboard requests from it until the base
// object is given its wide text. From then on wide_ sends every request to the base object.
// SetText and SetData also drop the bytes, which no longer match the text.
qmUtf8TextDataObject::qmUtf8TextDataObject(std::string utf8)
    : utf8_(std::move(utf8)), hasZero_(utf8_.find('\0') != std::string::npos) {}

// The zero byte is looked for in the member, because the parameter has already been moved from.
qmUtf8TextDataObject::qmUtf8TextDataObject(qmPlainTable<char>&& utf8)
    : table_(std::move(utf8)), hasZero_(!table_.empty() && std::memchr(table_.data(), '\0', table_.size()) != nullptr) {}

void qmUtf8TextDataObject::DropBytes() {
  utf8_.clear();
  utf8_.shrink_to_fit();
  qmPlainTable<char>().swap(table_);
}

bool qmUtf8TextDataObject::Direct(const wxDataFormat& format) const {
  return !wide_ && !hasZero_ && format == wxDF_UNICODETEXT;
}

// The base SetText is called by its full name, since the override here would drop the bytes.
void qmUtf8TextDataObject::MakeWide() const {
  if (wide_) return;
  // The toolkit's object answers every other request from its own text.
  const_cast<qmUtf8TextDataObject*>(this)->wxTextDataObject::SetText(wxString::FromUTF8(Bytes(), Size()));
  wide_ = true;
}

size_t qmUtf8TextDataObject::GetTextLength() const {
  MakeWide();
  return wxTextDataObject::GetTextLength();
}

wxString qmUtf8TextDataObject::GetText() const {
  MakeWide();
  return wxTextDataObject::GetText();
}

void qmUtf8TextDataObject::SetText(const wxString& text) {
  wxTextDataObject::SetText(text);
  wide_ = true;
  DropBytes();
}

size_t qmUtf8TextDataObject::GetDataSize(const wxDataFormat& format) const {
  if (Direct(format)) return Size();
  MakeWide();
  return wxTextDataObject::GetDataSize(format);
}

bool qmUtf8TextDataObject::GetDataHere(const wxDataFormat& format, void* buf) const {
  if (Direct(format)) {
    // Copies exactly the count GetDataSize reports, with no closing zero.
    if (Size() > 0) std::memcpy(buf, Bytes(), Size());
    return true;
  }
  MakeWide();
  return wxTextDataObject::GetDataHere(format, buf);
}

bool qmUtf8TextDataObject::SetData(const wxDataFormat& format, size_t length, const void* buf) {
  const bool set = wxTextDataObject::SetData(format, length, buf);
  wide_ = true;
  DropBytes();
  return set;
}
