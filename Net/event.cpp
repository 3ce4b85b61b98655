// The event types of the remote-file library, made once in this order.
#include "event.h"

wxDEFINE_EVENT(korEVT_NET_ACCOUNT_EVENT, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_NET_PROTOCOL_EVENT, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_NET_LOGGING_EVENT, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_NET_CANCEL, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_TREE, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_NET_PASSWORD_EVENT, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_NET_TREE_MENU_EVENT, kor::korCommandEvent);
