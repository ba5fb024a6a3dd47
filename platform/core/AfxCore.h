#pragma once
// Everything platform/core offers to the program's code.

#include "platform/core/Collections.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
