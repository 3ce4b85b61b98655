// The interface through which long file operations learn that the user cancelled them.
#pragma once
#include <wx/string.h>

class Abortable {
 public:
  virtual ~Abortable() {}
  // Whether the running operation may be cancelled.
  virtual bool CanAbort() = 0;
  // Requests cancellation.
  virtual void Abort() = 0;
  // True once cancellation has been requested; long operations poll it.
  virtual bool CheckAbort() = 0;
  // A modal question for the running operation; returns the toolkit's button id.
  virtual int MessageBox(const wxString& message, const wxString& caption, int style) = 0;
  // Whether a requested cancellation may still be withdrawn.
  virtual bool CanCancelAbort() = 0;
  // Withdraws the request.
  virtual void CancelAbort() = 0;
};
