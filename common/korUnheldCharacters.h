// Encoding into a code page that cannot hold every character: such a character stops the
// conversion (ICU answers U_INVALID_CHAR_FOUND or U_ILLEGAL_CHAR_FOUND) instead of being
// replaced by the code page's substitute byte, so no text is lost behind the user's back.
#pragma once

#include <unicode/ucnv.h>

namespace kor {

// Sets the encoding direction of `cnv` to stop at the first character it cannot hold; false
// when ICU refuses the callback.
inline bool StopAtUnheldCharacters(UConverter* cnv) {
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  return U_SUCCESS(err);
}

// Whether an encoding call failed on such a character.
inline bool IsUnheldCharacter(UErrorCode err) { return err == U_INVALID_CHAR_FOUND || err == U_ILLEGAL_CHAR_FOUND; }

}  // namespace kor
