// Text for the toolkit's clipboard held as its UTF-8 form: other programs asking for UTF-8 text
// are handed the bytes kept, without a wide copy of a large text and its conversion back.
#pragma once
#include <wx/dataobj.h>

#include <string>

#include "PlainTable.h"

// Offers the formats a wxTextDataObject of the decoded text offers and gives each the same
// bytes: the UTF-8 format straight from the bytes kept (characters only, as the page's copy
// gives them); any other format, the text itself and a text holding a zero byte (which the
// toolkit ends there) through the wide text, made once when first needed.
class qmUtf8TextDataObject : public wxTextDataObject {
 public:
  explicit qmUtf8TextDataObject(std::string utf8);
  // The same for bytes built in a table, kept as they lie.
  explicit qmUtf8TextDataObject(qmPlainTable<char>&& utf8);

  size_t GetTextLength() const override;
  wxString GetText() const override;
  void SetText(const wxString& text) override;

  using wxTextDataObject::GetDataHere;
  using wxTextDataObject::GetDataSize;
  using wxTextDataObject::SetData;
  size_t GetDataSize(const wxDataFormat& format) const override;
  bool GetDataHere(const wxDataFormat& format, void* buf) const override;
  bool SetData(const wxDataFormat& format, size_t length, const void* buf) override;

 private:
  // Whether the bytes themselves answer for `format`.
  bool Direct(const wxDataFormat& format) const;
  // Gives the toolkit's own object its wide text, once.
  void MakeWide() const;
  // The bytes kept: the string's or the table's (one of them is empty).
  const char* Bytes() const { return table_.empty() ? utf8_.data() : table_.data(); }
  size_t Size() const { return table_.empty() ? utf8_.size() : table_.size(); }
  void DropBytes();

  std::string utf8_;
  qmPlainTable<char> table_;
  bool hasZero_ = false;
  mutable bool wide_ = false;
};
