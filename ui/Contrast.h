#pragma once

// The empty picture control's diagonal is black, as a device context's default pen draws it,
// on the dark shadow colour. A dark colour scheme makes that colour nearly black too: there the
// line is drawn in white.

// True when a black line shows clearly on a fill of this colour (0-255 per channel): its
// contrast ratio with black is at least 3:1, the least that WCAG asks of graphics.
bool BlackShowsOn(int red, int green, int blue);
