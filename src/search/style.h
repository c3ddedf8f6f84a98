#pragma once

// How the engine plays (option "Style"): `Classic` is the search the engine
// has always had; `Strong` searches its interior nodes with the node search
// of search/strong_search.cpp. In the order of the option's choices.

enum class SearchStyle { Classic, Strong };
