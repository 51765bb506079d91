#pragma once
// Section 0 of "b_info.dat": the game database, from the base settings and the files that
// section 0 reads after them.
#include <cstdint>

class SGAMEDB;
class SBUFFER;

// Reads "t_info/base.txt" into db and then loads the rest of section 0. False only when the
// base file cannot be opened (reported); nothing is read then.
bool loadbase(SGAMEDB &db);

// Section 0: the game database, written only when "t_info/base.txt" could be read.
void buildgamedb(SBUFFER &section, int32_t number);
