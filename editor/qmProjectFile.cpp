// Choosing the form of a project file.
#include "qmProjectFile.h"

#include <memory>

#include "qmProjectINIFile.h"
#include "qmProjectXMLFile.h"

qmProjectFile* qmProjectFile::GetInstance(const wchar_t* path, bool readOnly, bool create, qmProjectOwner* owner) {
  if (!owner) return nullptr;
  auto xml = std::make_unique<qmProjectXMLFile>(owner);
  if (xml->Open(path, readOnly, create)) return xml.release();
  // The INI form comes next; it never creates a file.
  auto ini = std::make_unique<qmProjectINIFile>(owner);
  if (ini->Open(path, readOnly, create)) return ini.release();
  return nullptr;
}
