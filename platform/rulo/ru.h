// Search-path stand-in: folders of the search path, class files, time stamps, path events.
#pragma once

#include "rulo/ruClassFile.h"
#include "rulo/ruDir.h"
#include "rulo/ruDirSearch.h"
#include "rulo/ruPathName.h"
#include "rulo/ruTimeStamp.h"
