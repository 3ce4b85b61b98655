// Ending a print that runs through GTK's print operation. The toolkit's GTK printer goes on
// through every page when a page is refused, so a cancelled print is stopped at the operation.
#pragma once

namespace platform {

// While it lives, notes the print operation that draws pages in this process; Cancel() ends
// that operation (no further page is drawn or written). Main thread only.
class PrintOperationWatch {
 public:
  PrintOperationWatch();
  ~PrintOperationWatch();
  PrintOperationWatch(const PrintOperationWatch&) = delete;
  PrintOperationWatch& operator=(const PrintOperationWatch&) = delete;

  // Whether a print operation has drawn a page since the watch began.
  bool SawOperation() const { return operation_ != nullptr; }
  // Cancels the noted operation; false when none was seen (a print drawn by other means).
  bool Cancel();

 private:
  void* typeClass_ = nullptr;
  unsigned signal_ = 0;
  unsigned long hook_ = 0;
  void* operation_ = nullptr;  // a reference to the GtkPrintOperation, held until the end
};

}  // namespace platform
