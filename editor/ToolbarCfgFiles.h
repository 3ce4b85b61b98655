// The user's toolbar file in its two forms: the XML form (root "TOOLBARS", one "Toolbar"
// element per toolbar, one element per tool named by the tool's kind) and the older text form
// (a header line per toolbar, one line per tool, a closing brace). A file read in a form is
// written back in that form; labels and descriptions are never taken from the file but from
// the command catalogue, by the tools' command id names.
#pragma once
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ToolbarStruct.h"

// What both forms hold and hand out: the toolbars by name, each with its tools by index.
struct _xmlDoc;

class ToolbarCfgMapFile : public ToolbarCfgFile {
 public:
  explicit ToolbarCfgMapFile(const wxString& path) : path_(path) {}

  // Reads the file into the toolbar map; false when it cannot be read in this form.
  virtual bool ParseToolBars() = 0;

  // The names sorted in ascending character order.
  wxArrayString GetToolBarNames() override { return qmToolbarNames(toolBars_); }
  // The records of the names present, in the given order (a name the file lacks gives none).
  std::vector<ToolBarAttr*> GetToolBarAttr(const wxArrayString& names) override;
  // Empty for a name the file lacks.
  std::vector<ToolStruct*> GetToolBarItems(const wxString& name) override;
  // Nothing for no names; else every toolbar is replaced by an empty one per name that takes the
  // window and the user flag of the record at its index.
  void SetToolBarNames(const wxArrayString& names, const std::vector<ToolBarAttr*>& records) override;
  // Nothing for no tools or no name; else copies of the tools at indexes 0 upwards.
  void SetToolBarItems(const wxString& name, const std::vector<ToolStruct*>& tools) override;
  void DeleteToolBars() { toolBars_.clear(); }

  const wxString& GetPath() const { return path_; }

 protected:
  // The file's bytes replaced as a whole; the old file stays as it was when that fails.
  bool WriteBytes(const std::string& bytes) const;

  wxString path_;
  ToolBarMap toolBars_;
  ToolbarCommandMap cmdMap_;
};

class ToolbarCfgXMLFile : public ToolbarCfgMapFile {
 public:
  using ToolbarCfgMapFile::ToolbarCfgMapFile;

  // False (nothing changed) when the file does not parse as XML.
  bool ParseToolBars() override;
  // Reads an already parsed file of this form (the document stays the caller's).
  void ReadDocument(_xmlDoc* doc);
  // A file without a path is written as "Qmx.tb0" in the configuration folder. False when it
  // could not be written, or a name holds a character that an XML file cannot keep.
  bool FlushToolbarCfg() override;
};

class ToolbarCfgTXTFile : public ToolbarCfgMapFile {
 public:
  using ToolbarCfgMapFile::ToolbarCfgMapFile;

  // False when the file cannot be read or its first line holds no "{".
  bool ParseToolBars() override;
  // Tools without a label (commands the catalogue lacks) are left out.
  bool FlushToolbarCfg() override;
};

// The factory of the toolbar file (ToolbarCfgFile::SetFactory): with `forceXML` a new XML file
// object for the path, not read; else the XML form when the file parses as XML, else the text
// form when it reads as one, else none.
std::unique_ptr<ToolbarCfgFile> qmToolbarFileFormats(const wxString& path, bool forceXML);
