#pragma once
// Adds the program's compiled resources to the window layer's resource table (once is enough;
// again does nothing).
void RegisterProgramResources();
