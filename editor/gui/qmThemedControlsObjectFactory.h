// The controls factory the main window hands to the network manager: the remote dialogs' texts,
// gauges and buttons are themed controls (theme id 0), and the remote tree, docked in the side
// notebook, has no border of its own.
#pragma once
#include "ThemedControlsObjectFactory.h"

class qmThemedControlsObjectFactory : public kor::ThemedControlsObjectFactory {
 public:
  ~qmThemedControlsObjectFactory() override = default;
  NetTreeControl* CreateNetTreeControl(kor::NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                                       const wxSize& size, long style) override {
    return ThemedControlsObjectFactory::CreateNetTreeControl(manager, parent, id, pos, size, style | wxBORDER_NONE);
  }
};
