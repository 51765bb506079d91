#pragma once
// Directions of field characters: 48 steps of 7.5 degrees, clockwise on screen (0 right,
// 12 down, 24 left, 36 up).
#include <cstdint>

int oppositedir(int d);
int adddir(int a, int b);
// The unit step of a direction on each axis; 0 only exactly on the other axis.
int dirx(int d);
int diry(int d);
// The direction nearest to the angle of (dx, dy).
int dirof(int dx, int dy);
