#pragma once
// Pictures from the game data: the picture sections read through the picture records, the
// dictionary sets of the game state and the action-motion records of the game database.
#include <vector>

#include "runtime/host/picture.h"

class SANIPICT;

// The runtime's picture from a picture record.
SPICTURE picturefromrecord(const SANIPICT &record);
// Reads a category's data section; gives the record count.
int sectionpictures(int category, std::vector<SPICTURE> &pictures);
// Points the picture categories, the dictionary and the players at the loaded game data.
void usegamedatapictures();
