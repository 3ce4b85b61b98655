// The built-in toolbars.
#include "twDefaultToolbars.h"

// The header's extern declaration, included above, gives this constant external linkage; without
// it a namespace-scope const would be visible here only.
const char* const kSeparatorName = "Separator";

namespace {

const char* const kMain[] = {
    "ID_NEW_SESSION",          "ID_FILE_FIND_DUPLICATES",       "ID_FILE_PRINT_PREVIEW",
    "ID_FILE_PRINT_RESULT",    "ID_VIEW_ALL",                   "ID_VIEW_DIFFERENCES",
    "ID_VIEW_MATCHING",        "ID_WINDOW_VERTICAL_LAYOUT",     "ID_WINDOW_HORIZONTAL_LAYOUT",
    "ID_WINDOW_MAXIMIZE_FIRST_PANE", "ID_WINDOW_MAXIMIZE_SECOND_PANE",
    "ID_WINDOW_MAXIMIZE_THIRD_PANE", "ID_VIEW_TOGGLE_BROWSER_VIEW", "ID_EDIT_EDIT_IN_QUILLMARK"};

// A separator is an ordinary entry and is counted like a command: this list has 15 entries, two of
// them separators.
const char* const kMerge[] = {
    "ID_EDIT_NEXT_DIFFERENCE",        "ID_EDIT_PREVIOUS_DIFFERENCE",
    "ID_EDIT_NEXT_DIFFERENCE_CHARACTERS", "ID_EDIT_PREVIOUS_DIFFERENCE_CHARACTERS",
    "Separator",                      "ID_MERGE_FIRST_TO_SECOND",
    "ID_MERGE_FIRST_TO_SECOND_AFTER", "ID_MERGE_FIRST_TO_SECOND_BEFORE",
    "ID_MERGE_SECOND_TO_FIRST",       "ID_MERGE_SECOND_FIRST_TO_AFTER",
    "ID_MERGE_SECOND_FIRST_TO_BEFORE", "Separator",
    "ID_MERGE_UNDO",                  "ID_MERGE_UNDO_ALL_CHANGES",
    "ID_FILE_SAVE_CHANGES"};

const char* const kDisplay[] = {
    "ID_VIEW_LINE_NUMBERS",       "ID_VIEW_TOGGLE_WORD_WRAP",
    "Separator",                  "ID_VIEW_ACTIVE_LINE_WINDOW",
    "ID_VIEW_OUTPUT_WINDOW",      "ID_VIEW_WORKSPACE_MANAGER",
    "ID_EDIT_BOOKMARKS",          "ID_VIEW_LEGEND_AND_FILTERS",
    "Separator",                  "ID_WINDOW_SYNCHORNIZED_BOTTOM_SCROLL",
    "ID_WINDOW_SYNCHORNIZED_HORIZONTAL_SCROLL", "ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL"};

// Takes the array by reference so that its length is deduced; passing a plain pointer does not
// compile, so a count cannot go stale when a list is edited.
template <int N>
constexpr int Count(const char* const (&)[N]) {
  return N;
}

// Keep the order promised by the header and change kDefaultToolbarCount along with the rows: a
// surplus row fails to compile, but a missing one leaves a zeroed entry with null pointers.
const twDefaultToolbar kToolbars[kDefaultToolbarCount] = {
    {"Main", "{BDA84DD9-F4EB-4698-83C5-1E2B952F9AB0}", false, kMain, Count(kMain)},
    {"Merge", "{52A33B47-3637-4544-A80A-A7648B6814E1}", true, kMerge, Count(kMerge)},
    {"Display", "{9DAD370D-A361-4AAB-9025-D92F2A8429BF}", true, kDisplay, Count(kDisplay)},
};

}  // namespace

// The table has static storage: callers read kDefaultToolbarCount elements and free nothing.
const twDefaultToolbar* GetDefaultToolbars() { return kToolbars; }
