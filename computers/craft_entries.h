// The entries the LOGISTIX, TRADCOM and TACTICAL pages pick from: the capital ship's decks and
// the fighters, shuttles and ground vehicles, with their classes and names.
#pragma once

class AssetClass;

// The class of entry n of the ship's fighter (1), shuttle (2) or ground-vehicle (3) list, n kept
// within the list; the ship's own class for kind 0 and any other kind. Null without a player
// record or class.
const AssetClass* craft_class_of(int kind, int n);

// The deck or craft that holds a system id, or the deck of a radiation-clearing code 738-741:
// "DECK 1" .. "SUB DECK", "FC 1" .. "FC 16", "SC 1" .. "SC 16", "OC 1" .. "OC 16"; codes past
// the last vehicle give "OC 16".
const char* location_name(int code);
