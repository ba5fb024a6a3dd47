#pragma once
// The start-up's offer to search the computer for existing run files and import them, asked once
// per program home.

#include "platform/Afx.h"

// TRUE when the program runs from its standard home (no TROV_HOME given).
BOOL IsStandardProgramHome();

// In the standard home and while the marker "_VISTA_Imported.qor" is missing: asks whether to
// search; on Yes, searches (wait cursor) and imports every run file copied into DATA. Either
// answer leaves the marker, so the question comes once.
void OfferFirstRunSearch(BOOL standardHome = IsStandardProgramHome());
