// Folder-compare status images on demand: one image per status, or two side by side per pair
// of statuses, each built once and kept in the instance's own image list.
#pragma once
#include <map>
#include <mutex>

#include "korImageList.h"

class CStatusToIndex {
 public:
  CStatusToIndex();
  virtual ~CStatusToIndex();
  CStatusToIndex(const CStatusToIndex&) = delete;
  CStatusToIndex& operator=(const CStatusToIndex&) = delete;

  // kind 1: single statuses; kind 2: pairs side by side. Nothing for kind 0 or less.
  void InitSrcList(int kind);
  // The index of the request's image in GetImageList(), built on first use; -1 when it
  // cannot be built.
  int GetStatusIndex(int status, int secondStatus, int extra, bool flagA, bool flagB, bool flagC);
  // The position of one status in the folder-status strip, or -1.
  static int GetSrcIndex(int status, int extra, bool flagA, bool flagB, bool flagC);
  // Draws two source images side by side, adds the result to the target; its index or -1.
  static int CreateStatusImage(wxImageList* source, wxImageList* target, int first, int second);

  korImageList* GetImageList() const { return m_pImageList; }
  bool IsInitialized() const { return m_bInitialized; }

 private:
  korImageList* m_pImageList = nullptr;
  std::recursive_mutex* m_pMutex = nullptr;
  std::map<int, int> m_map;
  bool m_bInitialized = false;
  int m_nKind = 1;
};
