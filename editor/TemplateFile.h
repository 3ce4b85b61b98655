// The template store: every template in the file "QMTMPLTE.DAT" of the template folder, either
// as marked records (TemplateBinFile) or as XML (TemplateXMLFile). The store shares its records
// with the main window's template list and never deletes them.
#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "TemplateData.h"

class TemplateFile {
 public:
  virtual ~TemplateFile() = default;
  virtual bool ParseTemplates() = 0;
  virtual wxArrayString GetTemplateNames() = 0;
  virtual std::vector<TemplateData*> GetTemplates() = 0;
  virtual void SetTemplates(std::vector<TemplateData*> list) = 0;
  virtual void FlushTemplates() = 0;

  // The store of the process, made on the first call: an XML store without reading when
  // `forceXML` is set, else the form the file is in; none when there is no file or it could not
  // be read.
  static TemplateFile* GetInstance(bool forceXML);
  // The store's path: the setting "Template Directory", else the configuration folder.
  static wxString TemplatePath();

  // How the store asks the user: the message, whether a retry is offered; true to retry. Null
  // restores the default, which logs the message and gives up.
  using Prompt = std::function<bool(const wxString& text, bool offerRetry)>;
  static void SetPrompt(Prompt prompt);
  static bool Ask(const wxString& text, bool offerRetry);
  // Lets the next GetInstance make a store anew (the old one stays with whoever holds it).
  static void ForgetInstance() { templateInstance = nullptr; }

  // Whether each form holds these templates so that they read back as they are.
  static bool DatCanHold(const std::vector<TemplateData*>& list);
  static bool XmlCanHold(const std::vector<TemplateData*>& list);

 protected:
  std::vector<TemplateData*> templates;
  static TemplateFile* templateInstance;
};

class TemplateBinFile : public TemplateFile {
 public:
  explicit TemplateBinFile(const wxString& file) : path(file) {}
  bool ParseTemplates() override;
  wxArrayString GetTemplateNames() override { return wxArrayString(); }
  std::vector<TemplateData*> GetTemplates() override { return templates; }
  void SetTemplates(std::vector<TemplateData*> list) override { templates = std::move(list); }
  void FlushTemplates() override;

 private:
  wxString path;
};

class TemplateXMLFile : public TemplateFile {
 public:
  explicit TemplateXMLFile(const wxString& file) : path(file) {}
  bool ParseTemplates() override;
  wxArrayString GetTemplateNames() override { return wxArrayString(); }
  std::vector<TemplateData*> GetTemplates() override { return templates; }
  void SetTemplates(std::vector<TemplateData*> list) override { templates = std::move(list); }
  void FlushTemplates() override;

 private:
  wxString path;
};

// The bytes of a template file read as text (a byte-order mark names UTF-8, -16 or -32; without
// one UTF-8, or Latin-1 when the bytes are not UTF-8).
wxString qmDecodeTemplateBytes(const std::string& bytes);
// Whether the bytes parse as a well-formed XML document.
bool qmTemplateBytesAreXml(const std::string& bytes);
