// The XML form of a project file: root "PRJ", read into a tree of entries that every operation
// works on, and written anew from the tree by Flush through a safe replacement of the file.
// Entries keep their insertion order, so one tree always gives the same bytes.
#pragma once
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include <wx/hashmap.h>

#include "qmProjectFile.h"

struct _xmlNode;

// A map from a name to a value that keeps the order in which names were first added.
template <class V>
class qmOrderedMap {
 public:
  typedef std::list<std::pair<wxString, V>> Items;
  typename Items::iterator begin() { return items_.begin(); }
  typename Items::iterator end() { return items_.end(); }
  typename Items::const_iterator begin() const { return items_.begin(); }
  typename Items::const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  V* Find(const wxString& name) {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  // Replaces the value of a name in place, or appends the name.
  V& Set(const wxString& name, V value) {
    auto it = index_.find(name);
    if (it != index_.end()) {
      it->second->second = std::move(value);
      return it->second->second;
    }
    items_.emplace_back(name, std::move(value));
    index_.emplace(name, std::prev(items_.end()));
    return items_.back().second;
  }
  bool Erase(const wxString& name) {
    auto it = index_.find(name);
    if (it == index_.end()) return false;
    items_.erase(it->second);
    index_.erase(it);
    return true;
  }

 private:
  Items items_;
  std::unordered_map<wxString, typename Items::iterator, wxStringHash, wxStringEqual> index_;
};

class qmProjectXMLFile : public qmProjectFile {
 public:
  struct XMLStruct;
  typedef qmOrderedMap<wxString> XMLSectionMap;
  typedef qmOrderedMap<std::unique_ptr<XMLStruct>> XMLFileMap;
  typedef std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> XMLKeyMap;

  // What an entry is, which decides how it and its values are written.
  enum Kind { kPlain = 0, kFolder = 1, kFileList = 2, kExpand = 4, kNamedValues = 5, kTool = 11 };

  // One section, folder, file list or tool.
  struct XMLStruct {
    std::unique_ptr<XMLSectionMap> values;
    std::unique_ptr<XMLFileMap> children;
    int kind = kPlain;
  };

  enum Operation { opRead = 0, opWrite = 1, opDelete = 2 };
  // The search record each operation fills.
  struct FindStruct {
    wxString name;
    wxString key;
    int op = opRead;
    int kind = kPlain;
    wxString value;
    XMLStruct* entry = nullptr;
    XMLStruct* parent = nullptr;
    XMLFileMap* map = nullptr;  // the map the entry was found in
    wxString foundName;         // the name it was found under
    XMLFileMap* childMap = nullptr;
  };

  explicit qmProjectXMLFile(qmProjectOwner* owner = nullptr);
  ~qmProjectXMLFile() override = default;

  int AddFolder(const wchar_t* folder) override;
  bool WriteInt(const wchar_t* section, const wchar_t* key, long long value) override;
  long long GetInt(const wchar_t* section, const wchar_t* key, long long def) override;
  bool DelKey(const wchar_t* section, const wchar_t* key) override;
  int GetSectionKeys(const wchar_t* section, wxArrayString& keys) override;
  int GetSectionKeys(const wchar_t* section) override;
  bool Open(const wchar_t* path, bool readOnly, bool create) override;
  void FixFolderBug() override {}
  bool GetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) override;
  bool SetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) override;
  bool GetBool(const wchar_t* section, const wchar_t* key, bool def) override;
  wxString GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def = nullptr) override;
  bool WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override;
  bool WriteBool(const wchar_t* section, const wchar_t* key, bool value) override;
  bool Flush() override;
  void Close() override {}
  int GetSectionValues(const wchar_t* section, wxArrayString& values) override;
  void AddSection(const wchar_t* section) override;
  wxSection* GetSection(const wchar_t*) override { return nullptr; }
  int GetSections(qmArray<wxSection*, wxSection*>&, const wchar_t*, qmArray<wxString, const wxString&>*) override {
    return 0;
  }
  int RenumberKeys(const wchar_t*, int, const wchar_t*) override { return -1; }
  bool RenameSection(const wchar_t* oldName, const wchar_t* newName) override;
  bool DelSection(const wchar_t* section) override;
  bool EnumKeys(const wchar_t*, EnumCallback, long) override { return false; }
  bool RenameFile(const wchar_t* folder, const wchar_t* oldPath, const wchar_t* newPath) override;
  bool FileInProject(const wchar_t*, wxString*) override { return false; }
  bool RemoveFile(const wchar_t* folder, const wchar_t* path) override;
  bool RemoveFolder(const wchar_t* folder, bool withSubfolders) override;
  bool RenameFolder(const wchar_t* oldName, const wchar_t* newName) override;
  bool MoveFolder(const wchar_t* folder, const wchar_t* oldParent, const wchar_t* newParent) override;
  bool MoveFile(const wchar_t* path, const wchar_t* fromFolder, const wchar_t* toFolder) override;
  int GetFolders(qmArray<wxString, const wxString&>& folders, const wchar_t* extension) override;
  wxString GetFolderSectionString(const wchar_t*) override { return wxString(); }
  wxString GetFolderSecSep() override { return "-"; }
  bool GetTools(std::vector<ToolData*>& tools) override;
  void SetTools(std::vector<ToolData*>& tools) override;

  // Translates both names to their XML names, in place.
  void GetEquiXMLNames(wxString& section, wxString& key) const;
  // The full path of a stored file path, against the folder of the opened file.
  wxString GetFullPath(const wchar_t* path) const;
  // Re-keys every listed file by `rule` (the project's full-path rule); keys are never written.
  void RekeyFiles(const std::function<wxString(const wxString&)>& rule);
  // The system identifier a file at `path` names: its name with "dtd" for the last three characters.
  static wxString DtdName(const wxString& path);

 private:
  void PrepKeyRef();
  bool ParseXML(const wxString& path);
  // Writes the tree to `target` through a replacement file, unless the file holds it already;
  // false (logged) when that failed.
  bool SaveTo(const wxString& target);
  // The bytes the tree gives as the file at `target`.
  std::string Serialize(const wxString& target);
  // Notes the tree as what the file at `target` holds (it was just read from there).
  void RememberTreeAsStored(const wxString& target);
  void AddChildNodes(_xmlNode* first, XMLStruct* entry);
  void FlushEMapChild(XMLStruct* entry, _xmlNode* element);
  void FlushFMapChild(XMLStruct* entry, _xmlNode* element);
  bool FindNode(FindStruct* record);
  bool FindFMapChild(XMLStruct* entry, FindStruct* record);
  bool FindEMapChild(XMLStruct* entry, FindStruct* record);
  void AddSectionXML(FindStruct* record);
  void AddFolder(FindStruct* record);
  void AddTools(ToolData* tool, XMLStruct* entry);
  void SetToolAttr(ToolData* tool, XMLStruct* entry);
  void GetSubFolders(qmArray<wxString, const wxString&>& folders, int first, XMLStruct* entry, wxString prefix);

  // Stores a value with the kind rules of the typed writes; false (nothing changed) when XML
  // cannot carry the names or the value.
  bool Write(const wxString& section, const wxString& key, const wxString& value, int kind);
  // The values of a section (names translated), or null when it is missing or has none.
  XMLSectionMap* SectionValues(const wchar_t* section);
  // Moves a folder with its files and sub-folders to another full name; false when it is
  // missing or the name is taken by another folder. `keepKind` keeps a moved folder's kind.
  bool RelocateFolder(const wxString& from, const wxString& to, bool keepKind);
  // The folder-style search with an empty key: the folder entry, or null.
  XMLStruct* FindFolder(const wxString& name, FindStruct* record = nullptr);
  // The full path by the owner's rule (the opened file's folder without an owner).
  wxString OwnerFullPath(const wchar_t* path) const;

  qmProjectOwner* owner_;
  wxString openedPath_;
  XMLKeyMap names_;
  XMLFileMap top_;
  // The file the tree was last read from or written to, and the bytes it gave then.
  wxString storedPath_;
  std::string stored_;
};
