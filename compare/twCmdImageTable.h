// The position of each command's image in the command image strips.
#pragma once
#include <cstdint>

// The command's position in the command image strips; 0 when the command has no image (the
// position of the first entry as well). A command listed twice keeps its first position.
uint64_t wxCmd2ImgList(int commandId);
// Number of positions in the strips.
constexpr int kCommandImageCount = 174;
