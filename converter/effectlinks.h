#pragma once
// The compiler of the cost equations of skills, which comes with the damage-equation file.
class SBUFFER;

// Appends the equation code of text.
void linkequation(SBUFFER &target, const char *text, const char *context);
