// The Find and Replace dialog's own pictures: the history (a clock) and favourites (a star)
// images of its drop-down buttons, 16 and 32 pixels.
#include "dlgFindandReplace.h"
#include "qmManageThemesFrame.h"
#include "qmRes.h"

namespace {

// XPM data: the first string gives width, height, number of colours and characters per pixel, so
// "16 16 3 1" must be followed by exactly 3 colour lines and 16 rows of 16 characters. That makes
// 20 strings; a row added, dropped or shortened without changing the header breaks the picture.
static const char* History_xpm[] = {
    "16 16 3 1",
    ". c None",
    "b c #2A4D80",
    "w c #F4F7FC",
    ".....bbbbbb.....",
    "...bbbbwwbbbb...",
    "..bbwwwwwwwwbb..",
    ".bbwwwwbwwwwwbb.",
    ".bwwwwwbwwwwwwb.",
    "bbwwwwwbwwwwwwbb",
    "bbwwwwwbwwwwwwbb",
    "bwwwwwwbbbbwwwwb",
    "bwwwwwwwwwwwwwwb",
    "bbwwwwwwwwwwwwbb",
    "bbwwwwwwwwwwwwbb",
    ".bwwwwwwwwwwwwb.",
    ".bbwwwwwwwwwwbb.",
    "..bbwwwwwwwwbb..",
    "...bbbbwwbbbb...",
    ".....bbbbbb....."
};

// The same clock redrawn at twice the size, not stretched from the small one, so a change to one
// drawing has to be made by hand in the other. The array holds 36 strings: one header, 3 colours
// and 32 rows.
static const char* History32_xpm[] = {
    "32 32 3 1",
    ". c None",
    "b c #2A4D80",
    "w c #F4F7FC",
    "..........bbbbbbbbbbbb..........",
    "........bbbbbbbbbbbbbbbb........",
    "......bbbbbbbwwwwwwbbbbbbb......",
    ".....bbbbbwwwwwwwwwwwwbbbbb.....",
    "....bbbbwwwwwwwbbwwwwwwwbbbb....",
    "...bbbbwwwwwwwwbbwwwwwwwwbbbb...",
    "..bbbbwwwwwwwwwbbwwwwwwwwwbbbb..",
    "..bbbwwwwwwwwwwbbwwwwwwwwwwbbb..",
    ".bbbwwwwwwwwwwwbbwwwwwwwwwwwbbb.",
    ".bbbwwwwwwwwwwwbbwwwwwwwwwwwbbb.",
    "bbbwwwwwwwwwwwwbbwwwwwwwwwwwwbbb",
    "bbbwwwwwwwwwwwwbbwwwwwwwwwwwwbbb",
    "bbbwwwwwwwwwwwwbbwwwwwwwwwwwwbbb",
    "bbwwwwwwwwwwwwwbbwwwwwwwwwwwwwbb",
    "bbwwwwwwwwwwwwwbbwwwwwwwwwwwwwbb",
    "bbwwwwwwwwwwwwwbbbbbbbbbwwwwwwbb",
    "bbwwwwwwwwwwwwwbbbbbbbbbwwwwwwbb",
    "bbwwwwwwwwwwwwwwwwwwwwwwwwwwwwbb",
    "bbwwwwwwwwwwwwwwwwwwwwwwwwwwwwbb",
    "bbbwwwwwwwwwwwwwwwwwwwwwwwwwwbbb",
    "bbbwwwwwwwwwwwwwwwwwwwwwwwwwwbbb",
    "bbbwwwwwwwwwwwwwwwwwwwwwwwwwwbbb",
    ".bbbwwwwwwwwwwwwwwwwwwwwwwwwbbb.",
    ".bbbwwwwwwwwwwwwwwwwwwwwwwwwbbb.",
    "..bbbwwwwwwwwwwwwwwwwwwwwwwbbb..",
    "..bbbbwwwwwwwwwwwwwwwwwwwwbbbb..",
    "...bbbbwwwwwwwwwwwwwwwwwwbbbb...",
    "....bbbbwwwwwwwwwwwwwwwwbbbb....",
    ".....bbbbbwwwwwwwwwwwwbbbbb.....",
    "......bbbbbbbwwwwwwbbbbbbb......",
    "........bbbbbbbbbbbbbbbb........",
    "..........bbbbbbbbbbbb.........."
};

// The colour "None" makes every "." pixel transparent, so the button's own background shows around
// the star. The letters are local to each array: this one uses "o" for the outline and "y" for the
// fill.
static const char* Favorites_xpm[] = {
    "16 16 3 1",
    ". c None",
    "o c #B07800",
    "y c #FFC928",
    "................",
    "................",
    ".......oo.......",
    ".......oo.......",
    "......oyyo......",
    ".....oyyyyo.....",
    ".ooooyyyyyyoooo.",
    "..oyyyyyyyyyyo..",
    "...oyyyyyyyyo...",
    "....oyyyyyyo....",
    "....oyyyyyyo....",
    "....oyyyyyyo....",
    "....oyooooyo....",
    "....oo....oo....",
    "...o........o...",
    "................"
};

// Pairs with Favorites_xpm and keeps its colour keys and values, so that the star looks alike at
// both sizes.
static const char* Favorites32_xpm[] = {
    "32 32 3 1",
    ". c None",
    "o c #B07800",
    "y c #FFC928",
    "................................",
    "................................",
    "...............oo...............",
    "...............oo...............",
    "..............oyyo..............",
    "..............oyyo..............",
    ".............oyyyyo.............",
    ".............oyyyyo.............",
    "............oyyyyyyo............",
    "............oyyyyyyo............",
    ".........oooyyyyyyyyooo.........",
    "..oooooooyyyyyyyyyyyyyyooooooo..",
    "..oyyyyyyyyyyyyyyyyyyyyyyyyyyo..",
    "...oyyyyyyyyyyyyyyyyyyyyyyyyo...",
    "....oyyyyyyyyyyyyyyyyyyyyyyo....",
    ".....oyyyyyyyyyyyyyyyyyyyyo.....",
    "......oyyyyyyyyyyyyyyyyyyo......",
    ".......oyyyyyyyyyyyyyyyyo.......",
    "........oyyyyyyyyyyyyyyo........",
    "........oyyyyyyyyyyyyyyo........",
    "........oyyyyyyyyyyyyyyo........",
    "........oyyyyyyyyyyyyyyo........",
    "........oyyyyyyyyyyyyyyo........",
    "........oyyyyyyyyyyyyyyo........",
    "........oyyyyyooooyyyyyo........",
    ".......oyyyyoo....ooyyyyo.......",
    ".......oyyoo........ooyyo.......",
    ".......ooo............ooo.......",
    ".......o................o.......",
    "................................",
    "................................",
    "................................"
};

}  // namespace

// Turns a picture name into a bitmap built from the arrays above. The name looks like a path, but
// no file is opened: it is just a key compared as a whole and with case, so "History.png" alone
// finds nothing. A new picture needs its pair of arrays and another branch here.
wxBitmap dlgFindandReplace::GetBitmapResource(const wxString& name) {
  // The small array goes first and the large one second, together with the display flag, which is
  // read anew on each call.
  if (name == "../resource/images/History.png")
    return qmManageThemesFrame::GetContentScaledBitmap16x16_XPM(History_xpm, History32_xpm,
                                                                qmResImgLists::retinaDisplayDetected);
  if (name == "../resource/images/Favorites.png")
    return qmManageThemesFrame::GetContentScaledBitmap16x16_XPM(Favorites_xpm, Favorites32_xpm,
                                                                qmResImgLists::retinaDisplayDetected);
  // An unknown name gives the invalid null bitmap without any message, so a mistyped name shows up
  // just as a button without its picture.
  return wxNullBitmap;
}
