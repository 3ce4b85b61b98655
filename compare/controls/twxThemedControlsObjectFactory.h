// The compare program's factory of themed controls for the network library's dialogs: texts,
// gauges and buttons in the current theme (theme id 0). Nothing in the program creates one yet.
#pragma once
#include "ThemedControlsObjectFactory.h"

class twxThemedControlsObjectFactory : public kor::ThemedControlsObjectFactory {
 public:
  ~twxThemedControlsObjectFactory() override = default;
};
