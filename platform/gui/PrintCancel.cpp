#include "PrintCancel.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

// Keeps the first print operation that draws a page in the slot `data` points to.
gboolean PrintWatchNoteOperation(GSignalInvocationHint*, guint count, const GValue* params, gpointer data) {
  auto* slot = static_cast<void**>(data);
  if (count > 0 && !*slot && G_VALUE_HOLDS_OBJECT(&params[0]))
    if (GObject* op = G_OBJECT(g_value_get_object(&params[0])); op && GTK_IS_PRINT_OPERATION(op))
      *slot = g_object_ref(op);
  return TRUE;  // stays installed until the watch ends
}

}  // namespace

PrintOperationWatch::PrintOperationWatch() {
  // The signal exists once the class is made.
  typeClass_ = g_type_class_ref(GTK_TYPE_PRINT_OPERATION);
  signal_ = g_signal_lookup("draw-page", GTK_TYPE_PRINT_OPERATION);
  if (signal_)
    hook_ = g_signal_add_emission_hook(signal_, 0, &PrintWatchNoteOperation, &operation_, nullptr);
}

PrintOperationWatch::~PrintOperationWatch() {
  if (hook_) g_signal_remove_emission_hook(signal_, hook_);
  if (operation_) g_object_unref(operation_);
  if (typeClass_) g_type_class_unref(typeClass_);
}

bool PrintOperationWatch::Cancel() {
  if (!operation_) return false;
  gtk_print_operation_cancel(GTK_PRINT_OPERATION(operation_));
  return true;
}

}  // namespace platform
