#pragma once
// The battle's presentation put into the battle task's seams (so far the visual effects of
// actions and the result pop-ups); headless battles run without it.

// Installs the presentation's seams into the battle's, and the field's damage pop-up.
void installbattlepresentation();
