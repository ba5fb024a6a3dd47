#pragma once
// The umbrella header of the platform layer: what the program's code includes.

#include "platform/core/AfxCore.h"

// Built-in controls
#include "platform/ui/controls/AfxControls.h"
