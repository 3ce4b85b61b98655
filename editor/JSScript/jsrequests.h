// The request ids of the executor that the script objects post.
#pragma once

namespace jsRequest {
enum : int {
  ClearOutputWin = 44, CopyOutputWin = 45, ShowHideOutputWin = 46, ShowOutputInOutputWin = 47,
  ShowStatusInOutputWin = 48, GetShowOutputInOPWin = 49, GetShowStatusInOPWin = 50,
  OutputWindowIsVisible = 51, WritetoOutputWin = 52,
};
}
