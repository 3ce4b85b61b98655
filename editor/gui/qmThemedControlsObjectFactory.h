// The controls factory the main window hands to the network manager: the remote dialogs' texts,
// gauges and buttons are themed controls (theme id 0).
#pragma once
#include "ThemedControlsObjectFactory.h"

class qmThemedControlsObjectFactory : public kor::ThemedControlsObjectFactory {
 public:
  ~qmThemedControlsObjectFactory() override = default;
};
